/*
 * Checks the lifetime figures in the player record: how they grow while the engine runs, that they
 * survive a restart, and how broken ones are cleaned. The fixture tests drive a whole scene and
 * read the figures from its live record. The record tests need no scene; they pass JSON text to
 * the reader or a record to the amount check, and count the reported changes.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "core/DataManager.h"
#include "core/base/PlayerDataValidation.h"
#include "platform/LogCapture.h"
#include "support/ManagerScene.h"

namespace nw {
namespace {

using test::ManagerScene;
using test::TestEngine;

class StatisticsTest : public ::testing::Test {
protected:
    // Looks the record up through the scene on each call, because the restart test replaces the
    // scene and a kept reference would dangle.
    const PlayerStatistics& Statistics() const { return scene->data->Player_Data().statistics; }

    TestEngine app;
    // Held by pointer so a test can destroy the scene before the engine is restarted and then
    // build a new one.
    std::unique_ptr<ManagerScene> scene = std::make_unique<ManagerScene>(*app.engine);
};

TEST_F(StatisticsTest, TimePlayedIsUnscaledRunningTimeAndCarriesOverARestart) {
    app.engine->RunFor(10.0);
    EXPECT_NEAR(Statistics().secondsPlayed, 10.0, 1e-3);

    app.engine->Time().timeScale = 0.0f;  // a paused game is still played
    app.engine->RunFor(5.0);
    EXPECT_NEAR(Statistics().secondsPlayed, 15.0, 1e-3);
    app.engine->Time().timeScale = 1.0f;

    const double before = Statistics().secondsPlayed;
    app.engine->Frame(3600.0f);  // a machine asleep for an hour
    // One frame adds at most a second, however long the gap, so sleep does not count as play.
    EXPECT_LE(Statistics().secondsPlayed - before, 1.0);

    const double played = Statistics().secondsPlayed;
    // The order matters: quitting gets the figures saved, the scene goes before the engine it
    // refers to, and the new scene then loads what was stored.
    app.engine->Quit();
    scene.reset();
    app.Restart();
    scene = std::make_unique<ManagerScene>(*app.engine);
    // No frame has run since loading, so the value must match exactly and not just nearly.
    EXPECT_DOUBLE_EQ(Statistics().secondsPlayed, played);
    app.engine->RunFor(2.0);
    EXPECT_NEAR(Statistics().secondsPlayed, played + 2.0, 1e-3);
}

TEST_F(StatisticsTest, BestIncomeIsTheHighestMinuteSeenAndStaysWhenIncomeFalls) {
    for (int second = 0; second < 30; ++second) {
        scene->game->GenerateMoney(100.0f);
        app.engine->RunFor(1.0);
    }
    // Income has been steady for 30 seconds and the meter is still filling, so the latest reading
    // is also the highest.
    const double peak = scene->game->IncomePerMinute();
    ASSERT_GT(peak, 0.0);
    EXPECT_DOUBLE_EQ(Statistics().bestIncomePerMinute, peak);
    app.engine->RunFor(90.0);  // nothing earned for longer than the meter remembers
    EXPECT_EQ(scene->game->IncomePerMinute(), 0.0);
    EXPECT_DOUBLE_EQ(Statistics().bestIncomePerMinute, peak);
}

/// A saved text with every balance and run total, so the only changes the reader reports are the figures'.
std::string SavedText(const std::string& statistics) {
    // The argument is either empty or a JSON fragment with its own leading comma, since it is
    // pasted straight after the last balance.
    return R"({"silverCoins": 10, "goldBars": 1, "diamond": 0, "totalMoneyEarned": 0, "prestigePoints": 0,
               "prestigePointsInPreviousRun": 0)" +
           statistics + "}";
}

TEST(StatisticsRecordTest, BrokenFiguresBecomeZeroWithOneLineEach) {
    struct Case {
        const char* key;
        const char* value;
        // A pointer to member lets one loop check a different figure per case.
        double PlayerStatistics::*field;
    };
    const Case cases[] = {
        {"lifetimeMoneyEarned", "-5", &PlayerStatistics::lifetimeMoneyEarned},
        {"secondsPlayed", "-0.5", &PlayerStatistics::secondsPlayed},
        {"bestIncomePerMinute", "-1e300", &PlayerStatistics::bestIncomePerMinute},
        {"prestigePointsSpent", "-3", &PlayerStatistics::prestigePointsSpent},
    };
    for (const Case& c : cases) {
        // Builds, for example, , "statistics": {"secondsPlayed": -0.5} as the fragment.
        const std::string text =
            SavedText(std::string(R"(, "statistics": {")") + c.key + "\": " + c.value + "}");
        PlayerData record;
        std::vector<std::string> changes;
        LogCapture log;
        ASSERT_TRUE(ReadPlayerData(text, "test", record, &changes)) << text;
        EXPECT_EQ(record.statistics.*c.field, 0.0) << c.key;
        ASSERT_EQ(changes.size(), 1u) << c.key;
        EXPECT_NE(changes.back().find(std::string("statistics.") + c.key), std::string::npos)
            << changes.back();
        EXPECT_TRUE(log.Contains("is negative; set to 0")) << c.key;
    }

    // A record in memory is checked before it is saved: a figure gone NaN or infinite is not written.
    PlayerData record;
    // Set in memory because JSON has no number for NaN or infinity, so the text cases above cannot
    // cover them.
    record.statistics.secondsPlayed = std::numeric_limits<double>::quiet_NaN();
    record.statistics.lifetimeMoneyEarned = std::numeric_limits<double>::infinity();
    record.statistics.bestIncomePerMinute = 42.0;
    std::vector<std::string> changes;
    MakeAmountsSound(record, "test", &changes);
    EXPECT_EQ(record.statistics.secondsPlayed, 0.0);
    EXPECT_EQ(record.statistics.lifetimeMoneyEarned, 0.0);
    EXPECT_EQ(record.statistics.bestIncomePerMinute, 42.0);
    // Three figures were set but 42 is sound, so two changes are reported.
    EXPECT_EQ(changes.size(), 2u);
}

TEST(StatisticsRecordTest, AnOlderSaveWithoutFiguresLoadsThemAtZeroQuietly) {
    PlayerData record;
    std::vector<std::string> changes;
    ASSERT_TRUE(ReadPlayerData(SavedText(""), "test", record, &changes));
    // The streamed message is evaluated just when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(changes.empty()) << changes.front();
    EXPECT_EQ(record.statistics.secondsPlayed, 0.0);
    EXPECT_EQ(record.statistics.ascensions, 0);
}

}  // namespace
}  // namespace nw
