/*
 * Plays out quits and restarts with the wall clock moved back, far forward or to dates centuries
 * off, and checks what the time away pays. On start the load turns the gap since the last save
 * into offline minutes, which shorten the boost and fill the offline offer. A negative gap counts
 * as none, and a long one is not capped, though the amounts stop at the limit of an int. The
 * fixture shares one app across restarts, so its store carries the save from one scene to the
 * next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/BoostManager.h"
#include "core/DataManager.h"
#include "core/OfflineGains.h"
#include "core/PrestigeSystem.h"
#include "platform/GameObject.h"
#include "platform/LocalDateTime.h"
#include "platform/LogCapture.h"
#include "support/ManagerScene.h"

namespace nw {
namespace {

using test::TestEngine;

/// The managers that read the time away (boosts, the offline offer, the run's earnings) over three
/// areas, the first unlocked as on a first start, all woken together so each hears the load.
struct ClockScene {
    DataManager* data = nullptr;
    ConsumableManager* money = nullptr;
    GameManager* game = nullptr;
    BoostManager* boosts = nullptr;
    OfflineGains* screen = nullptr;

    explicit ClockScene(Engine& engine) {
        Scene& scene = engine.CreateScene("Game", 0);
        engine.SetActiveScene(scene);
        GameObject& managers = engine.CreateDormant(scene, "Managers", nullptr);
        data = &managers.AddComponent<DataManager>();
        money = &managers.AddComponent<ConsumableManager>();
        game = &managers.AddComponent<GameManager>();
        boosts = &managers.AddComponent<BoostManager>();
        managers.AddComponent<PrestigeSystem>();
        data->gameManager = Ref<GameManager>(game);
        game->data = Ref<DataManager>(data);
        std::vector<GameObject*> built{&managers};
        for (int i = 0; i < 3; ++i) {
            GameObject& object = engine.CreateDormant(scene, "Area" + std::to_string(i), nullptr);
            AreaManager& manager = object.AddComponent<AreaManager>();
            manager.area = Ref<Area>(&object.AddComponent<Area>());
            game->areaManagers.emplace_back(&manager);
            built.push_back(&object);
        }
        GameObject& offer = engine.CreateDormant(scene, "OfflineGains", nullptr);
        // The screen starts inactive but is woken in the same batch, after data has been given its
        // reference to it.
        offer.SetActive(false);
        screen = &offer.AddComponent<OfflineGains>();
        data->offlineGainsScreen = Ref<OfflineGains>(screen);
        built.push_back(&offer);
        engine.Awaken(built);
    }
};

class ClockMovedTest : public ::testing::Test {
protected:
    ClockScene& Open() {
        scene = std::make_unique<ClockScene>(*app.engine);
        return *scene;
    }
    /// Quits, moves the wall clock by `shift` and starts again.
    template <class Duration>
    ClockScene& QuitAndComeBack(Duration shift) {
        app.engine->Quit();
        scene.reset();
        // The shift may be negative and in any chrono unit; the cast turns it into the clock's own
        // ticks.
        app.now += std::chrono::duration_cast<std::chrono::system_clock::duration>(shift);
        app.Restart();
        return Open();
    }

    TestEngine app;
    std::unique_ptr<ClockScene> scene;
};

TEST_F(ClockMovedTest, ADayBackTenYearsForwardAndBackAgain) {
    ClockScene& first = Open();
    first.data->CompleteTutorial(TutorialStepName::IntroEnd);
    first.boosts->currentActiveBoost = {2.0f, 100.0, 120.0};
    const auto start = app.now;

    // Every restart replaces the scene, so the reference from the start before it must not be used
    // any more.
    ClockScene& dayBack = QuitAndComeBack(-std::chrono::days(1));
    EXPECT_EQ(dayBack.data->minutesOffline, 0);
    EXPECT_FALSE(dayBack.screen->IsOffering());
    EXPECT_DOUBLE_EQ(dayBack.boosts->currentActiveBoost.duration, 100.0) << "a clock set back gives no time";
    // 335 is the balance with nothing credited; the later sums build on it.
    EXPECT_EQ(dayBack.money->silverCoin.value, 335.0);

    // Nothing caps the time away: ten years at two coins a minute for the one unlocked area.
    ClockScene& decade = QuitAndComeBack(std::chrono::years(10));
    // std::chrono::years is the average Gregorian year of 365.2425 days, so ten make 5,259,492
    // minutes and 10,518,984 coins. Eight times that, 84,151,872, still fits an int.
    const int minutes =
        static_cast<int>(std::chrono::duration_cast<std::chrono::minutes>(std::chrono::years(10)).count());
    EXPECT_EQ(decade.data->minutesOffline, minutes);
    ASSERT_TRUE(decade.screen->IsOffering());
    EXPECT_EQ(decade.screen->valueGained, minutes * 2);
    EXPECT_GE(decade.screen->secondValueGained, minutes * 2 * 8);
    EXPECT_EQ(decade.boosts->currentActiveBoost.duration, 0.0);
    EXPECT_EQ(decade.boosts->multiplier, 1.0f);
    decade.screen->CloseAnimation();
    // Read after closing the offer, which pays the plain amount: 335 + 10,518,984 = 10,519,319.
    const double paid = decade.money->silverCoin.value;
    EXPECT_EQ(paid, 335.0 + minutes * 2);

    // The shift is negative, ten years less a day, so the save just made now lies in the future
    // and must count as no time away.
    ClockScene& back = QuitAndComeBack(start - app.now);
    EXPECT_EQ(back.data->minutesOffline, 0);
    EXPECT_FALSE(back.screen->IsOffering());
    EXPECT_EQ(back.boosts->currentActiveBoost.duration, 0.0) << "the spent boost gains nothing back";
    EXPECT_EQ(back.money->silverCoin.value, paid);
}

// The offer is credited the moment the game quits, and the save made then moves the time away past it.
TEST_F(ClockMovedTest, AnOfferStillOpenAtQuitIsPaidOnce) {
    Open().data->CompleteTutorial(TutorialStepName::IntroEnd);
    ClockScene& away = QuitAndComeBack(std::chrono::minutes(90));
    ASSERT_TRUE(away.screen->IsOffering());
    const int coins = away.screen->valueGained;
    const int gold = away.screen->secondValueGained;
    EXPECT_EQ(coins, 180);
    // Gold is checked as a difference from this value, so the test does not depend on the starting
    // balance.
    const double goldBefore = away.money->goldBar.value;

    // 30 s are less than a whole minute, so no new offer blurs the result. The quit pays both
    // amounts, the gold as well as the coins.
    ClockScene& next = QuitAndComeBack(std::chrono::seconds(30));
    EXPECT_FALSE(next.screen->IsOffering());
    EXPECT_EQ(next.money->silverCoin.value, 335.0 + coins);
    EXPECT_EQ(next.money->goldBar.value, goldBefore + gold);
    // Earnings count the 180 coins but not the gold.
    EXPECT_EQ(next.data->Player_Data().totalMoneyEarned, coins);
    // One more restart would show a second payment if the offer had stayed in the save.
    ClockScene& after = QuitAndComeBack(std::chrono::seconds(30));
    EXPECT_EQ(after.money->silverCoin.value, 335.0 + coins);
}

// A saved time further away than the clock's own type can count must neither wrap round into a
// plausible span nor credit more than the 32-bit amounts hold.
TEST_F(ClockMovedTest, ALastSaveCenturiesAwayNeitherWrapsNorOverflows) {
    struct Case {
        const char* lastLogin;
        bool readable;
    };
    // A signed 64-bit count of nanoseconds, the tick of system_clock in libstdc++, reaches about
    // 292 years either side of 1970: the year 1700 fits, the years 1 and 9999 do not.
    for (const Case& c : {Case{"1700-01-01T00:00:00+00:00", true}, Case{"0001-01-01T00:00:00+00:00", false},
                          Case{"9999-12-31T00:00:00+00:00", false}}) {
        scene.reset();
        // The save holds lastLogin and nothing else, and is flushed before the restart so that the
        // next load finds it.
        app.store->SetString("Save_Data", nlohmann::json({{"lastLogin", c.lastLogin}}).dump());
        app.store->Flush();
        app.Restart();
        LogCapture log;
        ClockScene& s = Open();
        if (!c.readable) {
            EXPECT_TRUE(log.Contains("could not be read; no time away")) << c.lastLogin;
            EXPECT_EQ(s.data->minutesOffline, 0) << c.lastLogin;
            EXPECT_FALSE(s.screen->IsOffering()) << c.lastLogin;
            continue;
        }
        // Both ends become seconds in double before the subtraction; in 64-bit ticks the
        // difference could overflow even though each end fits.
        const double seconds =
            std::chrono::duration<double>(app.now.time_since_epoch()).count() -
            std::chrono::duration<double>(LocalDateTime::Parse(c.lastLogin)->time_since_epoch()).count();
        const int minutes = static_cast<int>(seconds / 60.0);
        EXPECT_EQ(s.data->minutesOffline, minutes) << c.lastLogin;
        ASSERT_TRUE(s.screen->IsOffering());
        EXPECT_EQ(s.screen->valueGained, minutes * 2);
        // 1700 to 1970 alone is about 142 million minutes. Twice that fits an int, but sixteen
        // times, some 2.27 billion, passes INT_MAX at 2,147,483,647.
        EXPECT_EQ(s.screen->secondValueGained, INT_MAX) << "eight times the coins no longer fit";
    }
}

}  // namespace
}  // namespace nw
