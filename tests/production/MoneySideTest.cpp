/*
 * Checks the money side of the game on small simulated scenes: altars, treasury vaults, gold bar
 * stacks, a treasurer's round trip and the run totals. Most tests build objects on a PurseRig,
 * wire their fields and then call Wake, so that components come up already connected; the last one
 * loads a JSON scene through its own engine instead. Payments and refusals are read from the
 * purse's silverCoin and goldBar values. The population and capacity totals are static, so they
 * belong to the process rather than to one rig.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/base/ConsumableManager.h"
#include "fixtures/ChainRig.h"
#include "platform/Engine.h"
#include "production/MoneyFacility.h"
#include "production/MoneyLayers.h"
#include "production/MoneySpots.h"
#include "production/MoneyWorker.h"
#include "progression/base/UpgradesSO.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

/// A line of 31 levels at price 1 carrying `type` with value `first + step × level`.
std::shared_ptr<UpgradesSO> LineOf(UpgradeType type, float first, float step) {
    // For example, LineOf(UpgradeType::Capacity, 50, 50) gives 50 at level 0, 100 at level 1 and
    // 1550 at level 30. The price list has the same 31 entries as the values, so both can be
    // indexed by the same level.
    auto line = std::make_shared<UpgradesSO>();
    line->upgradesInfo.price = std::vector<int>(31, 1);
    Upgrade upgrade;
    upgrade.type = type;
    for (int level = 0; level < 31; ++level)
        upgrade.values.push_back(first + step * static_cast<float>(level));
    line->upgradesInfo.upgrades.push_back(upgrade);
    return line;
}

/// A chain rig with a purse: the currencies' manager on its own object.
struct PurseRig {
    // The constructor body runs after the members are initialised, so the rig is ready here and
    // the nullptr default of money has already been replaced when a test sees it. The pointer
    // refers to a component on one of the rig's objects and must not be used after the rig is
    // gone.
    PurseRig() { money = &rig.Object("Money").AddComponent<ConsumableManager>(); }
    test::ChainRig rig;
    ConsumableManager* money = nullptr;
};

// Traces the population total: an altar adds 5, and the first adds its level too. With the first
// loaded at level 4 the total climbs 5 + 4 = 9, then 14, then 19.
TEST(NegotiationSpotTest, EveryAltarCountsFiveFaithfulTheFirstAlsoItsLevelAndEveryUpgradeOneMore) {
    PurseRig p;
    test::RigFacility& hall = p.rig.MakeFacility("PriestsHall", 1.0f);
    std::vector<NegotiationSpot*> altars;
    for (int i = 0; i < 3; ++i) {
        NegotiationSpot& altar =
            p.rig.MakeSpot<NegotiationSpot>(hall, "Altar" + std::to_string(i), {}, false);
        altar.upgradesSO = LineOf(UpgradeType::gainsMultiply, 10.0f, 5.0f);
        altars.push_back(&altar);
    }
    // Loaded before Wake, so the altar already stands at level 4 when it reports its share; the 9
    // expected as the first total depends on this order.
    altars[0]->Load(4);
    std::vector<float> raised;
    // Subscribed before Wake because the three totals are announced while the altars wake. The
    // subscription is declared after the vector it writes to, so it is also destroyed before it.
    Subscription heard =
        NegotiationSpot::OnUpgrade.Subscribe([&raised](float total) { raised.push_back(total); });
    p.rig.Wake();
    EXPECT_EQ(raised, (std::vector<float>{9.0f, 14.0f, 19.0f}));
    EXPECT_EQ(NegotiationSpot::totalMafiaPopulation.Get(), 19.0f);

    p.money->silverCoin.value = 100.0;
    // The third altar charges three times the list price of 1, so this level costs 3. The first
    // altar's two levels below cost 1 each, which leaves 95 of the 100 coins.
    altars[2]->DoUpgrades(1, nullptr);
    EXPECT_EQ(raised.back(), 20.0f);
    altars[0]->DoUpgrades(2, nullptr);
    EXPECT_EQ(raised.back(), 22.0f) << "one more per level, whichever altar";
    EXPECT_EQ(p.money->silverCoin.value, 100.0 - 3.0 - 2.0) << "a spot's price grows with its position";

    // With an empty purse the purchase fails, and the total has to stay at 22 rather than count a
    // level that was not paid for.
    p.money->silverCoin.value = 0.0;
    altars[1]->DoUpgrades(1, nullptr);
    EXPECT_EQ(NegotiationSpot::totalMafiaPopulation.Get(), 22.0f) << "a refused purchase counts nothing";
}

// The upgrade value is a percentage added to the offering, and the fraction is dropped: 250 at 15
// gives 287.5 and pays 287, while 99 at 1 gives 99.99 and pays 99. An offering of zero still goes
// through the work cycle and pays nothing.
TEST(NegotiationSpotTest, AnOfferingComesBackWithTheAltarsBonusTruncated) {
    struct Case {
        int offering;
        float gainsMultiply;
        double paid;
    };
    const Case cases[] = {{250, 15.0f, 287.0}, {250, 10.0f, 275.0}, {99, 1.0f, 99.0}, {0, 15.0f, 0.0}};
    for (const Case& c : cases) {
        // A new rig for each case gives an empty purse, so the coin value afterwards is exactly
        // what this one offering paid.
        PurseRig p;
        test::RigFacility& hall = p.rig.MakeFacility("PriestsHall", 1.0f, 4.0f);
        NegotiationSpot& altar = p.rig.MakeSpot<NegotiationSpot>(hall, "Altar", {});
        altar.upgradesSO = LineOf(UpgradeType::gainsMultiply, c.gainsMultiply, 0.0f);
        p.rig.Wake();
        // Receive starts the work and FinishWork ends it by direct call, so no simulated time has
        // to pass between taking the offering and paying it back.
        altar.Receive(c.offering);
        EXPECT_TRUE(altar.isWorking());
        altar.FinishWork();
        EXPECT_EQ(p.money->silverCoin.value, c.paid) << c.offering << " at " << c.gainsMultiply;
        EXPECT_FALSE(altar.isWorking());
        EXPECT_TRUE(altar.IsReady()) << "the altar takes the next pilgrim at once";
    }
}

// Follows two effects of one purchase: capacity grows by 50 a level, and the worker count is 1
// plus half the first spot's level, rounded down. Level 9 therefore means 5 workers and level 10
// means 6.
TEST(MoneySpotTest, TreasuryUpgradesHireAWorkerAtEveryEvenLevelOfItsFirstSpotAndAddToTheVaults) {
    PurseRig p;
    MoneyFacility& treasury = p.rig.MakeFacility<MoneyFacility>("Treasury", 1.5f);
    std::vector<MoneySpot*> spots;
    // The highest count expected is 6 workers, so eight vaults leave two in reserve and a hire too
    // many cannot be hidden by a lack of spots.
    for (int i = 0; i < 8; ++i) {
        MoneySpot& spot = p.rig.MakeSpot<MoneySpot>(treasury, "Vault" + std::to_string(i), {}, false);
        spot.storageFacility = Ref<StorageFacility>(&treasury);
        spot.moneyFacility = Ref<MoneyFacility>(&treasury);
        spot.upgradesSO = LineOf(UpgradeType::Capacity, 50.0f, 50.0f);
        // The later vaults start inactive, so the treasury wakes with a single worker and the
        // others can be hired by upgrades.
        if (i > 0) spot.GetGameObject().SetActive(false);
        spots.push_back(&spot);
    }
    float heard = -1.0f;
    Subscription upgrades = MoneySpot::OnUpgrade.Subscribe([&heard](float total) { heard = total; });
    p.rig.Wake();
    ASSERT_EQ(treasury.Worker_Amount(), 1);
    EXPECT_EQ(MoneySpot::totalCapacity.Get(), 50.0f) << "only the first spot's capacity counts";
    // Enough silver that no step is refused; the worker counts then depend on levels alone.
    p.money->silverCoin.value = 1e6;

    struct Step {
        int levels;
        int workers;
    };
    // From level 0: 9 levels pass 2, 4, 6 and 8; then 10 hires and 11 does not.
    const Step steps[] = {{1, 1}, {1, 2}, {7, 5}, {1, 6}, {1, 6}};
    int level = 0;
    for (const Step& s : steps) {
        // The seven-level step goes from level 2 to level 9 in one call, so it shows that the even
        // levels passed on the way (4, 6 and 8) each hire, not just the level where the purchase
        // stops.
        spots[0]->DoUpgrades(s.levels, nullptr);
        level += s.levels;
        EXPECT_EQ(treasury.Worker_Amount(), s.workers) << "level " << level;
        EXPECT_EQ(heard, 50.0f + 50.0f * static_cast<float>(level)) << "level " << level;
    }
    // Another spot's upgrade adds its own growth but hires nobody: the first spot stays at 11.
    spots[1]->DoUpgrades(1, nullptr);
    EXPECT_EQ(treasury.Worker_Amount(), 6);
    // The first vault at level 11 holds 50 + 11 × 50 = 600. The second goes from 50 to 100 and
    // adds the difference of 50; its starting 50 stays out of the total.
    EXPECT_EQ(MoneySpot::totalCapacity.Get(), 600.0f + 50.0f);
}

// Gold is laid out stack by stack, the first filling to its share before the second gets a bar.
// The limit of 10 agrees with 20 sockets shared by the two active stacks.
TEST(MoneyFacilityTest, GoldBarsFillTheShownStacksInOrderUpToTheirShare) {
    PurseRig p;
    MoneyFacility& treasury = p.rig.MakeFacility<MoneyFacility>("Treasury", 1.0f);
    for (int i = 0; i < 20; ++i)
        treasury.socketArray.emplace_back(
            &p.rig.Object("Socket" + std::to_string(i), {}, &treasury.GetGameObject()));
    std::vector<MoneyLayers*> stacks;
    for (int l = 0; l < 3; ++l) {
        GameObject& stackObject = p.rig.Object("Stack" + std::to_string(l), {}, &treasury.GetGameObject());
        MoneyLayers& stack = stackObject.AddComponent<MoneyLayers>();
        for (int m = 0; m < 10; ++m)
            stack.moneyModels.emplace_back(&p.rig.Object("Bar" + std::to_string(m), {}, &stackObject));
        treasury.moneyLayers.emplace_back(&stack);
        stacks.push_back(&stack);
    }
    stacks[2]->GetGameObject().SetActive(false);  // the third stack is not built yet
    p.money->goldBar.value = 4.0;
    p.rig.Wake();
    EXPECT_EQ(treasury.IndividualMaxCapacity(), 10);
    EXPECT_EQ(treasury.Current_Amount(), 4) << "the treasury starts from the gold bars held";

    const auto shown = [&stacks](int l) {
        int count = 0;
        // Adds the active flags as 0 or 1, which gives the number of bars switched on in stack l.
        for (const Ref<GameObject>& bar : stacks[static_cast<std::size_t>(l)]->moneyModels)
            count += bar->ActiveSelf();
        return count;
    };
    struct Case {
        bool add;
        double amount;
        int first;
        int second;
    };
    const Case cases[] = {{true, 1.0, 5, 0},    {true, 10.0, 10, 5},  {true, 9.0, 10, 10},
                          {true, 30.0, 10, 10}, {false, 40.0, 10, 4}, {false, 12.0, 2, 0}};
    // The purse starts at 4 and runs 5, 15, 24, 54, 14, 2. The stacks follow the purse and not a
    // capped count: after 54 both are full, and taking 40 leaves 14, shown as 10 and 4. Had the
    // surplus over 20 been forgotten, nothing would be left to show.
    for (const Case& c : cases) {
        if (c.add) {
            p.money->goldBar.Increment(c.amount);
        } else {
            p.money->goldBar.Consume(c.amount);
        }
        EXPECT_EQ(shown(0), c.first) << (c.add ? "+" : "-") << c.amount;
        EXPECT_EQ(shown(1), c.second) << (c.add ? "+" : "-") << c.amount;
    }
    // The purse is down to 2 here while the storage count still reads 20, so the two numbers must
    // not be used in place of each other.
    EXPECT_EQ(treasury.Current_Amount(), 20) << "the storage count is capped by its sockets";

    // A stack with no room shows nothing and passes everything on.
    EXPECT_EQ(stacks[0]->UpdateMoneyVisual(7.0f, 0), 7.0f);
    // This stack showed 2 bars before the call, so a zero proves that updating also switches bars
    // off.
    EXPECT_EQ(shown(0), 0);
}

// Runs one full round: work at the vault, load 30 gold, walk to the furnace, wait for the
// smelting, walk home. Both ends of the purse are checked: gold drops from 80 to 50 and silver
// rises from 100 to 106.
TEST(MoneyWorkerTest, ATreasurerCarriesTheTreasurysLoadStraightToAFurnaceAndWalksHomeItsOwnWay) {
    PurseRig p;
    p.money->silverCoin.value = 100.0;
    p.money->goldBar.value = 80.0;
    MoneyFacility& treasury = p.rig.MakeFacility<MoneyFacility>("Treasury", 2.0f);
    treasury.autoRestart = true;
    // Room for the gold bars held: a treasurer sets off only while the treasury holds some.
    for (int i = 0; i < 80; ++i) treasury.socketArray.emplace_back(&p.rig.Object("Socket"));
    MoneySpot& vault = p.rig.MakeSpot<MoneySpot>(treasury, "Vault", {0, 0, 0}, false);
    GameObject& carrier = p.rig.Object("Treasurer");
    MoneyWorker& moneyWorker = carrier.AddComponent<MoneyWorker>();
    moneyWorker.body = Ref<Rigidbody>(&carrier.AddComponent<Rigidbody>());
    vault.worker = Ref<Worker>(&moneyWorker);
    vault.upgradesSO = LineOf(UpgradeType::WorkerCapacity, 30.0f, 10.0f);
    vault.storageFacility = Ref<StorageFacility>(&treasury);
    vault.moneyFacility = Ref<MoneyFacility>(&treasury);
    vault.workerPath = Ref<Waypoints>(&p.rig.Path("Out", {{0, 0, 1}, {0, 0, 4}}));
    vault.returnPath = Ref<Waypoints>(&p.rig.Path("Back", {{0, 0, 0}, {1, 0, 3}, {1, 0, 5}}));
    test::RigFacility& smelter = p.rig.MakeFacility("Smelter", 1.0f, 1.0f);
    treasury.deliverFacility = Ref<Facility>(&smelter);
    MoneyLaundrySpot& furnace = p.rig.MakeSpot<MoneyLaundrySpot>(smelter, "Furnace", {0, 0, 6}, false);
    furnace.upgradesSO = LineOf(UpgradeType::Gains, 20.0f, 0.0f);
    // One delivery point at z 5, a unit before the furnace at z 6 and just past the end of the Out
    // path at z 4, so the walk runs on in a straight line.
    furnace.deliveryPath = Ref<Waypoints>(&p.rig.Path("Step", {{0, 0, 5}}, {Point::PointType::Delivery}));
    p.rig.Wake();
    MoneyWorker& treasurer = moneyWorker;

    ASSERT_GT(p.rig.StepUntil([&] { return treasurer.CurrentState() == Worker::WorkerState::Working; }), 0);
    // An event with another name must leave the state alone; the treasurer sets off on FinishWork.
    treasurer.OnAnimationEvent("Idle");
    EXPECT_EQ(treasurer.CurrentState(), Worker::WorkerState::Working) << "only the end of the work clip";
    treasurer.OnAnimationEvent("FinishWork");
    EXPECT_EQ(treasurer.CurrentState(), Worker::WorkerState::WalkingToFacility);
    EXPECT_EQ(treasurer.GetSpotToDeliver(), &furnace) << "its furnace is chosen as it sets off";
    EXPECT_EQ(treasurer.CarriedAmount(), 30) << "the first spot's worker capacity";
    // The smelter has no line at all, so reaching the furnace in this test cannot depend on a
    // queue.
    EXPECT_EQ(smelter.deliverLine.Get(), nullptr);

    ASSERT_GT(p.rig.StepUntil([&] { return furnace.isWorking(); }), 0) << "straight to the furnace, no queue";
    EXPECT_EQ(furnace.CurrentAmount(), 30);
    ASSERT_GT(p.rig.StepUntil([&] { return !furnace.isWorking(); }), 0);
    EXPECT_EQ(p.money->goldBar.value, 50.0);
    // 20 per cent of the 30 gold delivered is 6 silver, added to the 100 already held.
    EXPECT_EQ(p.money->silverCoin.value, 106.0) << "30 gold at 20 per cent";
    EXPECT_TRUE(furnace.IsReady());

    ASSERT_EQ(treasurer.CurrentState(), Worker::WorkerState::ReturnToWorkSpot);
    EXPECT_EQ(treasurer.waypoints.Get(), vault.returnPath.Get())
        << "home by the spot's return path, backwards";
    ASSERT_GT(p.rig.StepUntil([&] { return treasurer.CurrentState() == Worker::WorkerState::Idle; }), 0);
    // Home is the return path's first point, reached within the walkers' arrival bound.
    EXPECT_LT(glm::distance(treasurer.GetTransform().Position(), Vector3(0.0f)), 0.5f);
}

// --- Run totals across scene loads -----------------------------------------------------------------

constexpr const char* kAltarScene = R"({
    "name": "Altars", "buildIndex": 0,
    "objects": [
        {"name": "Managers", "components": [{"type": "ConsumableManager"}, {"type": "DataManager"}]},
        {"name": "Hall", "components": [{"type": "Facility", "fields": {"workSpots": [
            {"ref": "Hall/A0"}, {"ref": "Hall/A1"}, {"ref": "Hall/A2"}]}}],
         "children": [
            {"name": "A0", "components": [{"type": "NegotiationSpot"}]},
            {"name": "A1", "components": [{"type": "NegotiationSpot"}]},
            {"name": "A2", "components": [{"type": "NegotiationSpot"}]}]},
        {"name": "Treasury", "components": [{"type": "MoneyFacility", "fields": {"workSpots": [{"ref": "Treasury/V0"}]}}],
         "children": [{"name": "V0", "components": [{"type": "MoneySpot"}]}]}
    ]
})";

// Loads the same scene twice in one engine. Three altars at level 0 make 3 × 5 = 15 each time;
// totals carried over from the first load would read 30 on the second.
TEST(RunTotalsTest, ASceneLoadedAgainCountsItsAltarsAndVaultsAnew) {
    test::TempDirectory assets("altars");
    // An ofstream does not create missing directories, so the scenes folder has to exist before
    // the file is opened.
    std::filesystem::create_directories(assets.Path() / "scenes");
    // The stream is a temporary that closes at the end of this statement, so the whole scene is on
    // disk before LoadScene reads it.
    std::ofstream(assets.Path() / "scenes" / "Altars.json") << kAltarScene;
    Engine::Options options;
    options.assetDirectory = assets.Path();
    Engine engine(std::move(options));
    // The scene names its components by type string, so the types have to be registered before the
    // first load.
    RegisterGameTypes(engine.Types());

    std::vector<float> faithful;
    std::vector<float> vaults;
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(engine.LoadScene("Altars"));
        engine.Frame(0.02f);
        faithful.push_back(NegotiationSpot::totalMafiaPopulation.Get());
        vaults.push_back(MoneySpot::totalCapacity.Get());
    }
    EXPECT_EQ(faithful, (std::vector<float>{15.0f, 15.0f})) << "an ascension must not double the faithful";
    // The scene gives its vault no upgrade line, so the two loads are compared with each other and
    // not with a fixed number.
    EXPECT_EQ(vaults[1], vaults[0]);
}

}  // namespace
}  // namespace nw
