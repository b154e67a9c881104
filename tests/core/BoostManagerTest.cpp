/*
 * Checks how a boost is saved, restored, started, lengthened and run down, and how it scales the
 * money made. BoostScene builds the managers in one engine, and the fixture can quit, move the
 * clock and restart to play out time away. Two values matter throughout: the currentActiveBoost
 * record, which is what gets saved, and the manager's own multiplier, which returns to 1 when the
 * record's duration reaches 0.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "core/BoostManager.h"
#include "platform/LogCapture.h"
#include "services/AnalyticsManager.h"
#include "support/ManagerScene.h"

namespace nw {
namespace {

using test::TestEngine;

/// The managers a boost needs, woken together so the boost hears the load's time away.
struct BoostScene {
    DataManager* data = nullptr;
    BoostManager* boosts = nullptr;
    GameManager* game = nullptr;
    ConsumableManager* money = nullptr;

    explicit BoostScene(Engine& engine) {
        Scene& scene = engine.CreateScene("Game", 0);
        engine.SetActiveScene(scene);
        // Components on a dormant object do not wake as they are added, so the two cross
        // references below are in place before Awaken starts the load.
        GameObject& managers = engine.CreateDormant(scene, "Managers", nullptr);
        data = &managers.AddComponent<DataManager>();
        money = &managers.AddComponent<ConsumableManager>();
        game = &managers.AddComponent<GameManager>();
        boosts = &managers.AddComponent<BoostManager>();
        data->gameManager = Ref<GameManager>(game);
        game->data = Ref<DataManager>(data);
        engine.Awaken({&managers});
    }
};

class BoostManagerTest : public ::testing::Test {
protected:
    BoostScene& Open() {
        scene = std::make_unique<BoostScene>(*app->engine);
        return *scene;
    }
    /// Quits with `boost` running and starts again `away` later.
    BoostScene& ComeBack(FlyingBoostData boost, std::chrono::seconds away) {
        Open().boosts->currentActiveBoost = boost;
        // The order matters: Quit saves the boost, the old pointers are dropped before the
        // restart, and the clock moves before Open, whose load measures the time away.
        app->engine->Quit();
        scene.reset();
        app->now += away;
        app->Restart();
        return Open();
    }

    // Held by pointer so that a loop can begin a case with a new app. scene points into it and is
    // declared later, so it is destroyed first.
    std::unique_ptr<TestEngine> app = std::make_unique<TestEngine>();
    std::unique_ptr<BoostScene> scene;
};

TEST_F(BoostManagerTest, TheSavedBoostComesBackShortenedByTheTimeAwayAndNeverLengthenedByTheClock) {
    struct Case {
        long long awaySeconds;
        double left;
        float multiplier;
    };
    // The last one is a clock set back by an hour.
    for (const Case& c :
         {Case{250, 0.0, 1.0f}, Case{40, 60.0, 2.0f}, Case{0, 100.0, 2.0f}, Case{-3600, 100.0, 2.0f}}) {
        scene.reset();
        app = std::make_unique<TestEngine>();
        // 100 s left minus 40 s away gives 60; 250 s away stops at 0 rather than -150 and puts the
        // manager's multiplier at 1. The record keeps its 2x and 120 s even then, so its
        // multiplier does not tell whether a boost is running.
        BoostScene& s = ComeBack({2.0f, 100.0, 120.0}, std::chrono::seconds(c.awaySeconds));
        EXPECT_TRUE(s.boosts->finishedSetup);
        EXPECT_DOUBLE_EQ(s.boosts->currentActiveBoost.duration, c.left) << c.awaySeconds << " s away";
        EXPECT_EQ(s.boosts->currentActiveBoost.multiplier, 2.0f);
        EXPECT_EQ(s.boosts->currentActiveBoost.originalDuration, 120.0);
        EXPECT_EQ(s.boosts->multiplier, c.multiplier) << c.awaySeconds << " s away";

        // The restored boost is what the next save writes, not an empty record.
        s.data->SaveData();
        EXPECT_DOUBLE_EQ(s.data->Player_Data().boostData.duration, c.left);
        EXPECT_EQ(s.data->Player_Data().boostData.multiplier, 2.0f);
    }
}

TEST_F(BoostManagerTest, ATamperedSavedBoostIsToldAndMadeSane) {
    struct Case {
        FlyingBoostData saved;
        float multiplier;
        double left;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Too large a multiplier is capped and keeps its 50 s, whereas a NaN in either field or a
    // negative duration ends the boost: 1x with 0 s left.
    for (const Case& c : {Case{{1e30f, 50.0, 50.0}, BoostManager::Max_Multiplier, 50.0},
                          Case{{std::nanf(""), 50.0, 50.0}, 1.0f, 0.0}, Case{{2.0f, nan, 50.0}, 1.0f, 0.0},
                          Case{{2.0f, -5.0, 50.0}, 1.0f, 0.0}}) {
        // The scene is opened once; later cases overwrite the saved record and run OnStart again
        // on the same manager.
        BoostScene& s = scene ? *scene : Open();
        s.data->Player_Data().boostData = c.saved;
        LogCapture log;
        s.boosts->OnStart(0.0);
        EXPECT_EQ(s.boosts->multiplier, c.multiplier);
        EXPECT_DOUBLE_EQ(s.boosts->currentActiveBoost.duration, c.left);
        EXPECT_TRUE(log.Contains("The saved boost could not be used as it was"));
    }
}

TEST_F(BoostManagerTest, AnOfferStartsAtFullLengthOrLengthensTheRunningBoostKeepingItsMultiplier) {
    BoostScene& s = Open();
    AnalyticsManager& analytics = app->engine->CreateGameObject("Analytics").AddComponent<AnalyticsManager>();
    // The 7 s are not used: a new boost starts from originalDuration, here 60 s.
    s.boosts->ActiveBoost({3.0f, 7.0, 60.0});
    EXPECT_EQ(s.boosts->currentActiveBoost.multiplier, 3.0f);
    EXPECT_EQ(s.boosts->currentActiveBoost.duration, 60.0);
    EXPECT_EQ(s.boosts->multiplier, 3.0f);

    // 3x is still running, so the lengths add up, 60 + 300 = 360 s, and the offered 2x is dropped.
    s.boosts->ActiveBoost({2.0f, 300.0, 300.0});
    EXPECT_EQ(s.boosts->currentActiveBoost.multiplier, 3.0f);
    EXPECT_EQ(s.boosts->currentActiveBoost.duration, 360.0);

    // At zero the old boost no longer counts as running, so the next offer brings its own
    // multiplier and length.
    s.boosts->currentActiveBoost.duration = 0.0;  // run out
    s.boosts->ActiveBoost({2.0f, 0.0, 120.0});
    EXPECT_EQ(s.boosts->currentActiveBoost.multiplier, 2.0f);
    EXPECT_EQ(s.boosts->currentActiveBoost.duration, 120.0);
    EXPECT_EQ(s.boosts->currentActiveBoost.originalDuration, 120.0);

    // Three activations, the lengthening one included, send two events each.
    ASSERT_EQ(analytics.SentEvents().size(), 6u);
    EXPECT_EQ(analytics.SentEvents()[0].name, "Boost:Activate");
    EXPECT_EQ(analytics.SentEvents()[1].name, "Boost Activate");
    EXPECT_EQ(analytics.SentEvents()[1].status, ProgressionStatus::Complete);
}

TEST_F(BoostManagerTest, TheRunningBoostMultipliesTheMoneyMadeUntilItRunsOut) {
    BoostScene& s = Open();
    auto gains = std::make_shared<GainsSO>();
    gains->areas.resize(1);
    // A single step paying 10 lets the multiplier be read straight from the result: 10 becomes 30
    // under 3x.
    gains->areas[0].steps = {{Facility::FacilityType::Facility1, 10.0f}};
    s.game->gainsSO = gains;
    GameObject& areaObject = app->engine->CreateGameObject("Area");
    AreaManager& area = areaObject.AddComponent<AreaManager>();
    area.area = Ref<Area>(&areaObject.AddComponent<Area>());
    s.game->areaManagers.emplace_back(&area);
    s.game->areaManagers.back()->SetIndex(0);

    EXPECT_EQ(s.game->GenerateMoney(&area, Facility::FacilityType::Facility1, 0.0f, 0.0f), 10.0f);
    s.boosts->ActiveBoost({3.0f, 0.0, 60.0});
    app->engine->RunFor(30.0);
    EXPECT_NEAR(s.boosts->currentActiveBoost.duration, 30.0, 0.1);
    EXPECT_EQ(s.game->GenerateMoney(&area, Facility::FacilityType::Facility1, 0.0f, 0.0f), 30.0f);
    EXPECT_EQ(s.game->GenerateMoney(5.0f), 5);  // no global gains upgrade: nothing to multiply

    // 30 + 31 = 61 s outlast the 60; the duration stops at exactly 0, so no tolerance is needed
    // here.
    app->engine->RunFor(31.0);
    EXPECT_EQ(s.boosts->currentActiveBoost.duration, 0.0);
    EXPECT_EQ(s.boosts->multiplier, 1.0f);
    EXPECT_EQ(s.game->GenerateMoney(&area, Facility::FacilityType::Facility1, 0.0f, 0.0f), 10.0f);
}

}  // namespace
}  // namespace nw
