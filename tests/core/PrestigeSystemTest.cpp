/*
 * Checks how earned money turns into prestige points, and how an ascension is written to the save
 * and then shielded from later saves. The fixture puts the prestige component on the data
 * manager's own object and runs one frame before the test body. Tests then change the live record,
 * through the component or directly, and compare it with the string committed to the store. An
 * ascension leaves a flag set that belongs to one engine: a prestige component starting there
 * takes it as the sign of a new run, while one in another engine does not see it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "core/PrestigeSystem.h"
#include "platform/GameObject.h"
#include "platform/LogCapture.h"
#include "support/ManagerScene.h"

namespace nw {
namespace {

using test::ManagerScene;
using test::TestEngine;

TEST(PrestigePointsTest, EarningsBuyWholePointsWithHalvesToEven) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // The result is earned / price rounded to a whole number, with halves going to the even
    // neighbour: 2500 / 1000 = 2.5 gives 2, 3500 / 1000 = 3.5 gives 4, and 500 / 1000 = 0.5 gives
    // 0. A zero, negative or NaN price offers nothing.
    struct Case {
        double earned;
        float price;
        float points;
    };
    const Case cases[] = {
        {2500.0, 1000.0f, 2.0f},
        {3500.0, 1000.0f, 4.0f},
        {499.0, 1000.0f, 0.0f},
        {500.0, 1000.0f, 0.0f},
        {1500.0, 1000.0f, 2.0f},
        {0.0, 1000.0f, 0.0f},
        // Beyond 32 bits the offer saturates; nonsense gives nothing.
        {1e30, 1.0f, static_cast<float>(INT_MAX)},
        {kNaN, 1000.0f, 0.0f},
        {5000.0, 0.0f, 0.0f},
        {5000.0, -10.0f, 0.0f},
        {5000.0, std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrestigeSystem::PointsFor(c.earned, c.price), c.points) << c.earned << " at " << c.price;
    }
}

/// The managers with a prestige system at 1000 per point, and no tutorial (so saving is allowed).
class PrestigeSystemTest : public ::testing::Test {
protected:
    PrestigeSystemTest() {
        prestige = &scene.data->GetGameObject().AddComponent<PrestigeSystem>();
        // Set before the first frame, so the component starts with this price.
        prestige->prestigePointPrice = 1000.0f;
        app.engine->Frame(0.02f);
    }

    PlayerData& Record() { return scene.data->Player_Data(); }
    // Reads what has been committed, not the live record. With no save yet it parses an empty
    // object, so a missing key compares unequal in a test.
    nlohmann::json Committed() const {
        return nlohmann::json::parse(app.store->CommittedString(DataManager::Save_Key).value_or("{}"));
    }

    // The scene is built on this engine, so app must stay declared before it; destruction then
    // runs in the reverse order.
    TestEngine app;
    ManagerScene scene{*app.engine};
    PrestigeSystem* prestige = nullptr;
};

TEST_F(PrestigeSystemTest, MoneyAndPointsReachTheRecordAndItsLifetimeFigures) {
    prestige->AddMoney(2000.0);
    prestige->AddMoney(500.0);
    EXPECT_EQ(Record().totalMoneyEarned, 2500.0);
    EXPECT_EQ(Record().statistics.lifetimeMoneyEarned, 2500.0);
    // 2500 / 1000 is 2.5, a half, so the offer is 2 and not 3.
    EXPECT_EQ(prestige->prestigePointToGet, 2.0f);

    Record().prestigePoints = 5.0;
    // The argument is a signed change: -3 takes 5 down to 2, then +2 brings it to 4, and just the
    // 3 counts as spent.
    prestige->SpendPoints(-3.0f);
    prestige->SpendPoints(2.0f);  // a gain is not spending
    EXPECT_EQ(prestige->CurrentPrestigePoints(), 4.0);
    EXPECT_EQ(Record().statistics.prestigePointsSpent, 3.0);
    // The check is inclusive: a balance of 4 covers a price of 4 but not 4.5.
    EXPECT_TRUE(prestige->CheckPrestigePoints(4.0f));
    EXPECT_FALSE(prestige->CheckPrestigePoints(4.5f));
    // Callers check first; an unchecked purchase may leave a debt.
    prestige->SpendPoints(-10.0f);
    EXPECT_EQ(prestige->CurrentPrestigePoints(), -6.0);
}

TEST_F(PrestigeSystemTest, AscendingWritesTheEndedRunOnceAndNoSaveUndoesIt) {
    scene.money->silverCoin.value = 900.0;
    scene.money->diamond.value = 7.0;
    scene.game->LoadPlayerStatus(120);
    scene.areas[1]->isUnlocked = true;
    scene.data->SaveData();  // a run with a bought area on disk
    prestige->AddMoney(3500.0);
    // These values are not saved on their own, so finding 480 and 9 in the committed record shows
    // that the ascension collects the live state and does not reuse the earlier save.
    scene.game->LoadPlayerStatus(480);  // experience and Diamond gained since that save
    scene.money->diamond.value = 9.0;
    // One point held plus the offer of 4 (3500 / 1000 = 3.5, to even) makes the 5 expected below.
    Record().prestigePoints = 1.0;
    Record().statistics.ascensions = 2;
    // Taken after the setup save, so the difference counts just what the ascension does.
    const int flushes = app.store->FlushCount();

    LogCapture log;
    prestige->Prestige();
    // One flush carries both the cleared run and the awarded points, so the store does not hold
    // one without the other.
    EXPECT_EQ(app.store->FlushCount(), flushes + 1);
    nlohmann::json saved = Committed();
    EXPECT_EQ(saved["silverCoins"], 0.0);
    EXPECT_EQ(saved["goldBars"], 0.0);
    EXPECT_EQ(saved["lastLogin"], "");
    EXPECT_TRUE(saved["savedAreaData"].empty());
    EXPECT_EQ(saved["totalMoneyEarned"], 0.0);
    EXPECT_EQ(saved["prestigePoints"], 5.0);
    EXPECT_EQ(saved["prestigePointsInPreviousRun"], 4.0);
    EXPECT_EQ(saved["statistics"]["ascensions"], 3);
    EXPECT_EQ(saved["playerXP"], 480);
    EXPECT_EQ(saved["diamond"], 9.0);
    EXPECT_TRUE(PrestigeSystem::doingPrestige.Get());

    // Until the scene is replaced, every way a save starts leaves the written record alone.
    scene.data->SaveData();
    scene.data->OnApplicationFocus(false);
    scene.data->OnApplicationQuit();
    scene.data->RequestSave();
    for (int i = 0; i < 100; ++i) app.engine->Frame(0.5f);  // past an autosave
    // A second call while the flag is up must not pay out again; the points stay at 5.
    prestige->Prestige();
    EXPECT_EQ(app.store->FlushCount(), flushes + 1);
    saved = Committed();
    EXPECT_EQ(saved["silverCoins"], 0.0);
    EXPECT_TRUE(saved["savedAreaData"].empty());
    EXPECT_EQ(saved["prestigePoints"], 5.0);
}

TEST_F(PrestigeSystemTest, TheFirstStartAfterAnAscensionBeginsANewRunInThatEngineOnly) {
    prestige->AddMoney(2500.0);
    prestige->Prestige();

    // What the reloaded scene finds: a record whose run still shows earnings, from a game closed early.
    Record().totalMoneyEarned = 2500.0;
    // A second component in the same engine plays the part of the reloaded scene's, and the frame
    // below starts it with the flag still set.
    GameObject& reloaded = app.engine->CreateGameObject("Reloaded");
    PrestigeSystem& next = reloaded.AddComponent<PrestigeSystem>();
    next.prestigePointPrice = 1000.0f;
    LogCapture log;
    app.engine->Frame(0.02f);
    // The leftover 2500 would otherwise offer 2 points a second time.
    EXPECT_EQ(Record().totalMoneyEarned, 0.0);
    EXPECT_EQ(next.prestigePointToGet, 0.0f);
    EXPECT_TRUE(log.Contains("Voce desbloqueou 2"));

    // Built while the first engine still exists, so a flag shared between engines would show up
    // here as a wiped run.
    TestEngine other;
    ManagerScene otherScene{*other.engine};
    otherScene.data->Player_Data().totalMoneyEarned = 2500.0;
    PrestigeSystem& fresh = otherScene.data->GetGameObject().AddComponent<PrestigeSystem>();
    fresh.prestigePointPrice = 1000.0f;
    other.engine->Frame(0.02f);
    EXPECT_FALSE(PrestigeSystem::doingPrestige.Get());
    EXPECT_EQ(fresh.prestigePointToGet, 2.0f);
    EXPECT_EQ(otherScene.data->Player_Data().totalMoneyEarned, 2500.0);
}

TEST(PrestigeRecordTest, ASavedPointCountThatIsNegativeOrNotANumberIsCleaned) {
    for (const char* value : {"-12.5", "\"lots\""}) {
        TestEngine app;
        // The value is spliced in as raw JSON, so one case is a negative number and the other a
        // string where a number belongs.
        app.store->SetString(
            DataManager::Save_Key,
            std::string(R"({"completedTutorials":["IntroEnd"],"prestigePoints":)") + value + "}");
        // The save must be committed and the log capture in place before the scene is built,
        // because building it reads the record.
        app.store->Flush();
        LogCapture log;
        ManagerScene scene{*app.engine};
        EXPECT_EQ(scene.data->Player_Data().prestigePoints, 0.0) << value;
        EXPECT_EQ(log.Count("prestigePoints "), 1) << value;
        scene.data->SaveData();
        const auto saved = nlohmann::json::parse(*app.store->CommittedString(DataManager::Save_Key));
        EXPECT_EQ(saved["prestigePoints"], 0.0) << value;
    }
}

}  // namespace
}  // namespace nw
