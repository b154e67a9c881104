/*
 * Checks a WorkSpot inside its facility: how long work takes and what it pays, how it breaks and
 * is mended, what its upgrades cost, show and report, and when its worker may leave for the next
 * facility. A test usually builds a facility, adds spots, replaces the fields it cares about, and
 * calls Awaken before it runs frames. Money, areas, player data and the game manager come from the
 * shared manager scene, so wallet and counters carry over between the steps of one test. Time
 * passes in frames of 0.02 seconds, which turns work times into frame counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Collider.h"
#include "platform/LogCapture.h"
#include "platform/TextLabel.h"
#include "production/Facility.h"
#include "production/Line.h"
#include "production/Point.h"
#include "production/WorkSpot.h"
#include "production/Worker.h"
#include "progression/base/GlobalUpgrade.h"
#include "services/AnalyticsManager.h"
#include "support/DormantScene.h"
#include "support/ManagerScene.h"
#include "support/Wallet.h"
#include "ui/base/FeedbackText.h"

namespace nw {
namespace {

using FT = Facility::FacilityType;

/// Opens the scene-set fields the designers fill in.
struct SpotTestFacility : Facility {
    using Facility::baseWorkTime;
};
// Adds no state of its own, so it can stand in a facility's workSpots like a plain WorkSpot while
// the tests reach its collider and models.
struct SpotTestSpot : WorkSpot {
    using WorkSpot::machineCollider;
    using WorkSpot::models;
};

// Builds a new upgrade line on every call, so changing one spot's line leaves the others alone.
// The price table also sets the number of levels: 21 prices give 20 levels.
std::shared_ptr<UpgradesSO> SpotLine(std::vector<int> price,
                                     std::vector<std::pair<UpgradeType, std::vector<float>>> kinds = {}) {
    auto line = std::make_shared<UpgradesSO>();
    line->upgradesInfo.price = std::move(price);
    for (auto& [type, values] : kinds) {
        Upgrade upgrade;
        upgrade.type = type;
        // Moving is fine here because kinds was taken by value and belongs to this call.
        upgrade.values = std::move(values);
        line->upgradesInfo.upgrades.push_back(upgrade);
    }
    return line;
}

class WorkSpotTest : public ::testing::Test {
protected:
    // Runs after the members are built, so scene is ready to be changed. The wallet starts at zero
    // so that a test can read what was earned straight from the balance.
    WorkSpotTest() {
        auto gains = std::make_shared<GainsSO>();
        gains->areas.resize(3);
        // The step's type has to match the one MakeFacility sets; its 10 is the base pay that the
        // payment test starts from.
        for (AreaGains& area : gains->areas) area.steps = {{FT::Facility3, 10.0f}};
        scene.game->gainsSO = gains;
        scene.money->silverCoin.value = 0.0;
    }

    GameObject& Dormant(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        return dormant.Dormant(name, parent, active);
    }

    /// A facility of area `area` with baseWorkTime 4 and base speed 1; its spots are added by Spot.
    SpotTestFacility& MakeFacility(int area = 0) {
        // With the Speed value 2 that AddSpot puts in the line, these numbers give a work time of
        // 4 / 2 = 2 seconds, or 100 frames, and a move speed of 1 x 2 = 2.
        SpotTestFacility& facility = Dormant("Facility").AddComponent<SpotTestFacility>();
        facility.facilityName = "Wash";
        facility.facilityType = FT::Facility3;
        facility.baseWorkTime = 4.0f;
        facility.baseMovementSpeed = 1.0f;
        // Has to be an index into the scene's areas; at() throws for one outside them. Area 0
        // appears as "Laundry001" in the event names.
        facility.parentArea = scene.areas.at(static_cast<std::size_t>(area))->area;
        return facility;
    }

    // The order of the calls matters: the second spot added pays twice the table price and is
    // reported as "Wash002". Pass active as false for a spot that still has to be bought.
    SpotTestSpot& AddSpot(SpotTestFacility& facility, bool active = true) {
        GameObject& object = Dormant("Spot", &facility.GetGameObject(), active);
        SpotTestSpot& spot = object.AddComponent<SpotTestSpot>();
        spot.upgradesSO = SpotLine(std::vector<int>(21, 10), {{UpgradeType::Speed, {2.0f}}});
        facility.workSpots.emplace_back(&spot);
        return spot;
    }

    // With asLine true the object behind the returned reference is a Line, and the caller may cast
    // it to one.
    Waypoints& Path(const std::string& name, std::vector<Vector3> positions, bool asLine = false) {
        return dormant.Path(name, positions, asLine);
    }

    // The extra frame runs before the test starts counting, so the frame counts in Steps begin at
    // the call that hands out the work.
    void Awaken() {
        dormant.Awaken();
        app.engine->Frame(0.02f);
    }

    // Fifty steps make one second.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) app.engine->Frame(0.02f);
    }

    // Created directly in the engine, not through dormant, so it does not wait for Awaken. Call it
    // before the purchases whose events a test wants to read.
    AnalyticsManager& Analytics() {
        return app.engine->CreateGameObject("Analytics").AddComponent<AnalyticsManager>();
    }

    test::TestEngine app;
    test::ManagerScene scene{*app.engine};
    test::DormantScene dormant{*app.engine};
};

TEST_F(WorkSpotTest, AReceivedResourceFinishesAfterWorkTimeAndPaysItsStep) {
    SpotTestFacility& facility = MakeFacility();
    SpotTestSpot& spot = AddSpot(facility);
    // Replaces the line from AddSpot to add a Gains value of 4, read as 4 %.
    spot.upgradesSO = SpotLine({10}, {{UpgradeType::Speed, {2.0f}}, {UpgradeType::Gains, {4.0f}}});
    GameObject& textObject = Dormant("Text");
    FeedbackText& text = textObject.AddComponent<FeedbackText>();
    TextLabel& label = textObject.AddComponent<TextLabel>();
    text.text = Ref<TextLabel>(&label);
    spot.feedbackTextPrefab = Ref<FeedbackText>(&text);
    Awaken();
    EXPECT_FLOAT_EQ(spot.MoveSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(spot.WorkTime(), 2.0f);

    auto resource = std::make_shared<Resource>();
    spot.Receive(resource);
    // 98 frames are 1.96 of the 2 seconds: still at work, and nothing is paid in advance. Three
    // more make 2.02, which leaves a little slack for rounding in the summed frame times.
    Steps(98);
    EXPECT_TRUE(spot.isWorking());
    EXPECT_EQ(scene.money->silverCoin.value, 0.0);
    Steps(3);
    EXPECT_TRUE(spot.Work_Finished());
    EXPECT_EQ(scene.money->silverCoin.value, 10.0);  // 10 + 10 x 4 % = 10.4, rounded
    EXPECT_EQ(label.text, "+10");
    EXPECT_FLOAT_EQ(resource->finalBonusAdder, 4.0f / 2.0f * 10.0f / 100.0f);
    EXPECT_EQ(spot.CarriedResource(), nullptr);  // the last step hands it on to nobody
}

TEST_F(WorkSpotTest, ABrokenSpotKeepsItsProgressAndFinishesTheRestAfterTheFix) {
    SpotTestFacility& facility = MakeFacility();
    SpotTestSpot& spot = AddSpot(facility);
    BoxCollider& collider = spot.GetGameObject().AddComponent<BoxCollider>();
    spot.machineCollider = Ref<Collider>(&collider);
    Awaken();
    spot.Receive(std::make_shared<Resource>());
    // 60 frames are 1.2 of 2 seconds, a progress of 0.6.
    Steps(60);
    EXPECT_NEAR(spot.workProgress, 0.6f, 1e-4f);

    // Whether Break succeeds depends on a roll, so it is tried repeatedly. The limit turns endless
    // bad luck into a failed assertion instead of a hang.
    for (int i = 0; i < 1000 && !spot.Is_Broken(); ++i) spot.Break();
    ASSERT_TRUE(spot.Is_Broken());
    // The machine's collider is on only while the spot is broken, which is when a tap has
    // something to mend.
    EXPECT_TRUE(collider.IsEnabled());
    // A whole second that would have added 0.5 to the progress if work had gone on.
    Steps(50);
    EXPECT_NEAR(spot.workProgress, 0.6f, 1e-4f);

    spot.OnTap();
    EXPECT_FALSE(spot.Is_Broken());
    EXPECT_FALSE(collider.IsEnabled());
    // The remaining 0.4 of 2 seconds is 40 frames: 38 fall just short and 42 are past it. Starting
    // over would take 100.
    Steps(38);
    EXPECT_FALSE(spot.Work_Finished());
    Steps(4);
    EXPECT_TRUE(spot.Work_Finished());
}

TEST_F(WorkSpotTest, ABreakNeedsNinetyAndMoreThanTheSpotsShareOfItsLevels) {
    SpotTestFacility& facility = MakeFacility();
    SpotTestSpot& spot = AddSpot(facility);  // 20 levels
    struct Case {
        int level;
        float roll;
        bool breaks;
    };
    // The roll has to reach 90 and also exceed the level's share in percent. At level 19 of 20 the
    // share is 95, so 96 breaks and 95 does not; at level 20 it is 100, which a roll of 100 does
    // not exceed. The limit of 90 itself is enough, the share itself is not.
    for (const Case& c : {Case{0, 95.0f, true}, Case{0, 89.9f, false}, Case{0, 90.0f, true},
                          Case{19, 96.0f, true}, Case{19, 95.0f, false}, Case{20, 100.0f, false}}) {
        spot.Load(c.level);
        EXPECT_EQ(spot.BreaksOnRoll(c.roll), c.breaks) << c.level << " " << c.roll;
    }
}

TEST_F(WorkSpotTest, LoadingShowsEveryModelDueButUpgradingOnlyAtMultiplesOfFive) {
    SpotTestFacility& facility = MakeFacility();
    std::vector<SpotTestSpot*> spots;
    for (int s = 0; s < 2; ++s) {
        SpotTestSpot& spot = AddSpot(facility);
        spot.is_Unlocked = true;
        for (int m = 0; m < 3; ++m) spot.models.emplace_back(&Dormant("Model", &spot.GetGameObject(), false));
        spots.push_back(&spot);
    }
    Awaken();
    const auto shown = [](const SpotTestSpot& spot) {
        int n = 0;
        for (const Ref<GameObject>& model : spot.models) n += model->ActiveSelf() ? 1 : 0;
        return n;
    };
    // Loading level 6 shows two models, whereas the other spot, upgraded from 5 to 6, still shows
    // one and gets its second at level 10.
    spots[0]->Load(6);
    EXPECT_EQ(shown(*spots[0]), 2);

    SpotTestSpot& upgraded = *spots[1];
    upgraded.Load(5);
    EXPECT_EQ(shown(upgraded), 1);
    // The loop below runs until the level is reached, so a refused purchase would keep it going
    // forever. Each upgrade costs 10 x position 2 = 20.
    scene.money->silverCoin.value = 1e6;
    for (auto [level, models] : {std::pair{6, 1}, {9, 1}, {10, 2}}) {
        while (upgraded.GetUpgradeLevel() < level) upgraded.DoUpgrade(nullptr);
        EXPECT_EQ(shown(upgraded), models) << level;
    }
}

TEST_F(WorkSpotTest, UpgradePriceIsTheTablePriceTimesThePosition) {
    SpotTestFacility& facility = MakeFacility();
    SpotTestSpot& spot = AddSpot(facility);
    spot.upgradesSO = SpotLine({1, 2, 3, 4, 100, 200});
    // The level indexes the price table directly: level 4 picks the fifth entry, 100.
    spot.Load(4);
    for (auto [index, price] : {std::pair{0, 100.0f}, {1, 200.0f}, {2, 300.0f}}) {
        // The index counts from zero and the position from one, so index 2 pays 100 x 3 = 300.
        spot.index = index;
        EXPECT_EQ(spot.GetUpgradePrice(), price) << index;
    }
}

TEST_F(WorkSpotTest, BuyingAndUpgradingNameTheAreaTheFacilityAndTheSpot) {
    AnalyticsManager& analytics = Analytics();
    GameObject& globals = app.engine->CreateGameObject("Global");
    GlobalUpgrade& global = globals.AddComponent<GlobalUpgrade>();
    Upgradable& spotPrice = globals.AddComponent<Upgradable>();
    // The price of a new spot is the WorkerAmount value of the global upgrade, 50 here, not the
    // table price of 1.
    spotPrice.upgradesSO = SpotLine({1}, {{UpgradeType::WorkerAmount, {50.0f}}});
    global.globalUpgradesArray = {Ref<Upgradable>(&spotPrice)};
    scene.game->globalUpgrade = Ref<GlobalUpgrade>(&global);

    SpotTestFacility& facility = MakeFacility(0);
    AddSpot(facility);
    SpotTestSpot& second = AddSpot(facility, false);
    Awaken();
    ASSERT_EQ(facility.Worker_Amount(), 1);

    // One coin short of 50, so the spot stays locked. With 60 the purchase goes through and leaves
    // 10.
    scene.money->silverCoin.value = 49.0;
    second.DoUpgrade(nullptr);
    EXPECT_FALSE(second.is_Unlocked);
    scene.money->silverCoin.value = 60.0;
    second.DoUpgrade(nullptr);
    EXPECT_TRUE(second.is_Unlocked);
    EXPECT_EQ(scene.money->silverCoin.value, 10.0);
    second.DoUpgrade(nullptr);
    EXPECT_EQ(second.GetUpgradeLevel(), 0);  // table price 10 x position 2 = 20 is too much
    scene.money->silverCoin.value = 20.0;
    second.DoUpgrade(nullptr);
    EXPECT_EQ(second.GetUpgradeLevel(), 1);
    std::vector<std::string> spotEvents;
    // Keeps just the events of the first area. The exact comparison below then also shows that the
    // two refused purchases reported nothing.
    for (const AnalyticsEvent& event : analytics.SentEvents()) {
        if (event.name.starts_with("Laundry001:")) spotEvents.push_back(event.name);
    }
    EXPECT_EQ(spotEvents, (std::vector<std::string>{"Laundry001:Surface_Buy:Wash002",
                                                    "Laundry001:Surface_Upgrades:Wash002"}));
}

// A spot's upgrades are paid in its line's currency; a new spot always costs SilverCoin. Each refusal
// comes with plenty of the other currencies in hand.
TEST_F(WorkSpotTest, UpgradesPayInTheLinesCurrencyAndNewSpotsInSilver) {
    GameObject& globals = app.engine->CreateGameObject("Global");
    GlobalUpgrade& global = globals.AddComponent<GlobalUpgrade>();
    Upgradable& spotPrice = globals.AddComponent<Upgradable>();
    spotPrice.upgradesSO = SpotLine({1}, {{UpgradeType::WorkerAmount, {50.0f}}});
    global.globalUpgradesArray = {Ref<Upgradable>(&spotPrice)};
    scene.game->globalUpgrade = Ref<GlobalUpgrade>(&global);

    // The rounds share one engine and wallet, but each has its own facility and spots, so the new
    // spot starts out locked again.
    for (ConsumableType currency : test::kCurrencies) {
        SCOPED_TRACE(EnumName(currency));
        SpotTestFacility& facility = MakeFacility();
        AddSpot(facility);
        SpotTestSpot& second = AddSpot(facility, false);
        // Affects the second spot alone, as every spot has its own line.
        second.upgradesSO->upgradesInfo.consumableType = currency;
        Awaken();
        ASSERT_FALSE(second.is_Unlocked);

        test::FillWallet(*scene.money, ConsumableType::SilverCoin, 49.0);
        test::Balances before = test::BalancesOf(*scene.money);
        second.DoUpgrade(nullptr);
        EXPECT_FALSE(second.is_Unlocked);
        // Comparing all the balances shows that a refusal takes nothing in any currency.
        EXPECT_EQ(test::BalancesOf(*scene.money), before);
        // Exactly the price is enough.
        test::FillWallet(*scene.money, ConsumableType::SilverCoin, 50.0);
        before = test::BalancesOf(*scene.money);
        second.DoUpgrade(nullptr);
        EXPECT_TRUE(second.is_Unlocked);
        EXPECT_EQ(test::BalancesOf(*scene.money), test::Charged(before, ConsumableType::SilverCoin, 50.0));

        // Table price 10 x position 2.
        test::FillWallet(*scene.money, currency, 19.0);
        // 19 is one short of the 20 due, so the level must stay at 0.
        before = test::BalancesOf(*scene.money);
        second.DoUpgrade(nullptr);
        EXPECT_EQ(second.GetUpgradeLevel(), 0);
        EXPECT_EQ(test::BalancesOf(*scene.money), before);
        test::FillWallet(*scene.money, currency, 25.0);
        // 25 covers the 20 and should leave 5, with the other balances untouched.
        before = test::BalancesOf(*scene.money);
        second.DoUpgrade(nullptr);
        EXPECT_EQ(second.GetUpgradeLevel(), 1);
        EXPECT_EQ(test::BalancesOf(*scene.money), test::Charged(before, currency, 20.0));
    }
}

TEST_F(WorkSpotTest, TheTenthUpgradeInTheThirdAreaReportsTheLevelOnce) {
    AnalyticsManager& analytics = Analytics();
    SpotTestFacility& facility = MakeFacility(2);
    SpotTestSpot& spot = AddSpot(facility);
    Awaken();
    scene.money->silverCoin.value = 1e6;
    // One upgrade more than ten, so that a "Level" event repeated after the tenth would be
    // counted.
    for (int i = 0; i < 11; ++i) spot.DoUpgrade(nullptr);

    EXPECT_EQ(spot.GetUpgradeLevel(), 11);
    EXPECT_EQ(scene.data->Player_Data().L3_UpgradeCount, 11);
    int levels = 0;
    for (const AnalyticsEvent& event : analytics.SentEvents()) levels += event.name == "Level" ? 1 : 0;
    EXPECT_EQ(levels, 1);
    // Events are kept in the order they were sent, so the first one belongs to the first upgrade.
    EXPECT_EQ(analytics.SentEvents().front().name, "Laundry003:Surface_Upgrades:Wash001");
}

TEST_F(WorkSpotTest, UpgradesInTheSecondAreaAskForAReviewAtTheGameManagersCount) {
    scene.game->minUpgradesToAppReview = 3;
    SpotTestFacility& facility = MakeFacility(1);
    SpotTestSpot& spot = AddSpot(facility);
    Awaken();
    scene.money->silverCoin.value = 1e6;
    LogCapture log;
    spot.DoUpgrade(nullptr);
    spot.DoUpgrade(nullptr);
    // Two upgrades stay below the count of 3. The third brings the prompt, and the fourth shows
    // that it does not come again.
    EXPECT_EQ(log.Count("Show Review Prompt"), 0);
    spot.DoUpgrade(nullptr);
    spot.DoUpgrade(nullptr);
    EXPECT_EQ(scene.data->Player_Data().L2_UpgradeCount, 4);
    // The areas count separately: upgrades in the second leave the third area's counter alone.
    EXPECT_EQ(scene.data->Player_Data().L3_UpgradeCount, 0);
    EXPECT_EQ(log.Count("Show Review Prompt"), 1);
}

TEST_F(WorkSpotTest, AFullNextLineHoldsTheFinishedSpotThenReleasesItAtOnce) {
    SpotTestFacility& next = MakeFacility();
    // The cast is unchecked and holds only because Path was asked for a Line.
    Line& line = static_cast<Line&>(Path("Queue", {{20, 0, 0}, {21, 0, 0}}, true));
    next.deliverLine = Ref<Line>(&line);
    SpotTestFacility& facility = MakeFacility();
    facility.deliverFacility = Ref<Facility>(&next);
    SpotTestSpot& spot = AddSpot(facility);
    Worker& worker = Dormant("Worker", &spot.GetGameObject()).AddComponent<Worker>();
    spot.worker = Ref<Worker>(&worker);
    // The road is long, so the worker is still on its way when the state is read.
    spot.workerPath = Ref<Waypoints>(&Path("Road", {{0, 0, 0}, {100, 0, 0}}));
    Awaken();

    // The line has two points and so two places; setting the count to 2 fills it without any real
    // workers.
    line.workerAmount = 2;
    spot.Receive(std::make_shared<Resource>());
    // 110 frames are 2.2 seconds, past the 2 seconds of work. The spot is finished but keeps its
    // resource, and the worker stays in Working.
    Steps(110);
    EXPECT_TRUE(spot.Work_Finished());
    EXPECT_NE(spot.CarriedResource(), nullptr);
    EXPECT_EQ(worker.CurrentState(), Worker::WorkerState::Working);

    // Freeing a place is all it takes: nobody notifies the spot, yet the next frame lets the
    // worker go.
    line.workerAmount = 1;
    Steps(1);
    EXPECT_EQ(worker.CurrentState(), Worker::WorkerState::WalkingToFacility);
    EXPECT_EQ(spot.CarriedResource(), nullptr);
    EXPECT_EQ(line.workerAmount, 2);  // the walker holds the freed place
}

TEST_F(WorkSpotTest, ASpotWithoutAFacilityCostsAThousandAndEarnsNothing) {
    // Created without a facility and outside the dormant scene. FinishWork is called directly, so
    // no work time has to pass.
    WorkSpot& spot = app.engine->CreateGameObject("Loose").AddComponent<WorkSpot>();
    EXPECT_EQ(spot.UpgradablePrice(), 1000);
    spot.FinishWork();
    app.engine->Frame(0.02f);
    EXPECT_TRUE(spot.Work_Finished());
    EXPECT_EQ(scene.money->silverCoin.value, 0.0);
}

}  // namespace
}  // namespace nw
