/*
 * Checks the buying of upgrade levels: what a level costs, when a purchase is refused, and what a
 * level then changes. Most tests build a line with Line, put it on an Upgradable, set a balance in
 * the shared ConsumableManager, buy, and read back level and balance. The other managers are added
 * to the same Managers object by the tests that need them, before the first purchase or load they
 * should take part in. Later tests follow levels further, into global lookups, tutorial steps,
 * hired workers and saved areas.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/base/ConsumableManager.h"
#include "platform/Engine.h"
#include "platform/LogCapture.h"
#include "production/WorkSpot.h"
#include "progression/UpgradesManager.h"
#include "progression/base/GlobalUpgrade.h"
#include "progression/base/HireWorkerUpgradable.h"
#include "services/AnalyticsManager.h"
#include "support/Wallet.h"
#include "tutorial/TutorialManager.h"

namespace nw {
namespace {

// The length of price sets the highest level: n prices give levels 0 to n - 1, so three prices
// allow two purchases. Each entry of kinds pairs a type with its values by level, and an empty
// list is allowed when a test looks at levels alone. The name ends up in log messages and
// analytics events, which some tests match.
std::shared_ptr<UpgradesSO> Line(std::string name, std::vector<int> price,
                                 std::vector<std::pair<UpgradeType, std::vector<float>>> kinds) {
    auto line = std::make_shared<UpgradesSO>();
    line->upgradesInfo.name = std::move(name);
    line->upgradesInfo.price = std::move(price);
    line->upgradesInfo.icons = {"first", "second"};
    for (auto& [type, values] : kinds) {
        Upgrade upgrade;
        upgrade.type = type;
        upgrade.values = values;
        line->upgradesInfo.upgrades.push_back(upgrade);
    }
    return line;
}

class UpgradableTest : public ::testing::Test {
protected:
    // Each call makes a new object, so several lines can live side by side in one test. A null
    // line is accepted and gives an object that has to look its values up elsewhere.
    Upgradable& Add(std::shared_ptr<UpgradesSO> line) {
        Upgradable& u = engine.CreateGameObject("Upgradable").AddComponent<Upgradable>();
        u.upgradesSO = std::move(line);
        return u;
    }

    // The engine comes first because the references below point at objects it creates while the
    // fixture is being constructed.
    Engine engine;
    GameObject& managers = engine.CreateGameObject("Managers");
    ConsumableManager& money = managers.AddComponent<ConsumableManager>();
    UpgradesManager& upgrades = managers.AddComponent<UpgradesManager>();
};

TEST_F(UpgradableTest, LevelsCostTheirPriceUntilTheMaxLevel) {
    // The price is read at the current level: 10 is paid at level 0 and 20 at level 1, taking 30
    // coins to 20 and then to 0. The 40 belongs to the max level and is never charged.
    Upgradable& u = Add(Line("Speed", {10, 20, 40}, {{UpgradeType::Speed, {1.0f, 1.5f, 2.0f}}}));
    AnalyticsManager& analytics = managers.AddComponent<AnalyticsManager>();
    money.silverCoin.value = 30.0;
    EXPECT_EQ(u.GetUpgradeMaxLevel(), 2);
    u.DoUpgrade(nullptr);
    EXPECT_EQ(u.GetUpgradeLevel(), 1);
    EXPECT_EQ(money.silverCoin.value, 20.0);
    EXPECT_EQ(u.GetUpgradeValue(UpgradeType::Speed), 1.5f);
    u.DoUpgrade(nullptr);  // exactly the price in hand
    EXPECT_EQ(u.GetUpgradeLevel(), 2);
    EXPECT_EQ(money.silverCoin.value, 0.0);
    EXPECT_TRUE(u.CheckMaxLevel());
    // Ample money proves that the refusal comes from the max level and not from the balance.
    money.silverCoin.value = 1000.0;
    u.DoUpgrade(nullptr);
    EXPECT_EQ(u.GetUpgradeLevel(), 2);
    EXPECT_EQ(money.silverCoin.value, 1000.0);
    // One purchase sends two events with differently punctuated names, so indexes 0 and 1 both
    // belong to the first level bought.
    EXPECT_EQ(analytics.SentEvents().at(0).name, "Upgrade:Speed");
    EXPECT_EQ(analytics.SentEvents().at(1).name, "Upgrade_Speed");
}

TEST_F(UpgradableTest, RefusedWithoutEnoughCurrencyAndValuesFallBackToOne) {
    Upgradable& u = Add(Line("Gains", {10, 20, 40, 80, 160}, {{UpgradeType::Gains, {0, 10, 20, 30, 40}}}));
    u.upgradesSO->upgradesInfo.consumableType = ConsumableType::Diamond;
    // One short of the first price of 10.
    money.diamond.value = 9.0;
    u.DoUpgrade(nullptr);
    EXPECT_EQ(u.GetUpgradeLevel(), 0);
    EXPECT_FALSE(u.HasUpgradeAvailable());
    EXPECT_EQ(u.GetUpgradeValue(UpgradeType::Speed), 1.0f);  // a kind the line lacks is neutral
    u.Load(1);
    // The ratio is a percentage of the max level: level 1 of 4 gives 25.
    EXPECT_EQ(u.GetCompletionRatio(), 25.0f);
    // An icon lasts five levels: 0 to 4 take the first, 5 to 9 the second. Level 40 would ask for
    // an icon far past the two in the list, so the last one stays.
    for (auto [level, icon] :
         {std::pair{0, "first"}, {4, "first"}, {5, "second"}, {9, "second"}, {40, "second"}}) {
        EXPECT_EQ(u.IconForLevel(level), icon) << level;
    }
}

// With plenty of the other two currencies in hand, the line's own currency alone decides and alone pays.
TEST_F(UpgradableTest, EveryLineIsPaidInItsOwnCurrency) {
    // Both makers return the base type, so the same checks run on a plain upgradable and on the
    // worker-hiring one. The lambdas capture nothing, which lets them convert to plain function
    // pointers and take the engine as an argument.
    const struct {
        const char* name;
        Upgradable& (*make)(Engine&);
    } paths[] = {
        {"upgradable",
         [](Engine& e) -> Upgradable& { return e.CreateGameObject("U").AddComponent<Upgradable>(); }},
        {"hire",
         [](Engine& e) -> Upgradable& {
             return e.CreateGameObject("H").AddComponent<HireWorkerUpgradable>();
         }},
    };
    for (const auto& path : paths) {
        for (ConsumableType currency : test::kCurrencies) {
            SCOPED_TRACE(std::string(path.name) + " in " + std::string(EnumName(currency)));
            Upgradable& u = path.make(engine);
            u.upgradesSO = Line("Line", {40, 80, 160}, {{UpgradeType::Speed, {1, 2, 3}}});
            u.upgradesSO->upgradesInfo.consumableType = currency;

            // One short of the price of 40, so the line must refuse. Comparing the whole set of
            // balances, not just this currency, also catches a charge made to one of the others.
            test::FillWallet(money, currency, 39.0);
            const test::Balances tooLittle = test::BalancesOf(money);
            EXPECT_FALSE(u.HasUpgradeAvailable());
            u.DoUpgrade(nullptr);
            EXPECT_EQ(u.GetUpgradeLevel(), 0);
            EXPECT_EQ(test::BalancesOf(money), tooLittle);

            // 100 covers the first price of 40, and Charged gives the expected wallet: 60 left in
            // this currency, the rest as before.
            test::FillWallet(money, currency, 100.0);
            const test::Balances before = test::BalancesOf(money);
            EXPECT_TRUE(u.HasUpgradeAvailable());
            u.DoUpgrade(nullptr);
            EXPECT_EQ(u.GetUpgradeLevel(), 1);
            EXPECT_EQ(test::BalancesOf(money), test::Charged(before, currency, 40.0));
        }
    }
}

TEST_F(UpgradableTest, TutorialGatesOnlyLetTheRightLineThroughAndAdvance) {
    TutorialManager& tutorial = managers.AddComponent<TutorialManager>();
    TutorialStep& speedStep = engine.CreateGameObject("SpeedStep").AddComponent<TutorialStep>();
    speedStep.stepName = TutorialStepName::SpeedUpgrade;
    TutorialStep& gainsStep = engine.CreateGameObject("GainsStep").AddComponent<TutorialStep>();
    gainsStep.stepName = TutorialStepName::GainsUpgrade;
    // The order of the array is the order of the tutorial: speed is the current step until it is
    // completed, then gains.
    tutorial.steps = {Ref<TutorialStep>(&speedStep), Ref<TutorialStep>(&gainsStep)};
    money.silverCoin.value = 100.0;

    Upgradable& gainsOnly = Add(Line("Gains", {10, 20}, {{UpgradeType::Gains, {0, 10}}}));
    // With 100 coins against a price of 10, only the tutorial can be what refuses this purchase.
    gainsOnly.DoUpgrade(nullptr);
    EXPECT_EQ(gainsOnly.GetUpgradeLevel(), 0);
    EXPECT_EQ(tutorial.CurrentStep(), &speedStep);

    // A line carrying both passes the speed gate, and the gains gate then sees the next step.
    Upgradable& both =
        Add(Line("Both", {10, 20}, {{UpgradeType::Speed, {1, 2}}, {UpgradeType::Gains, {0, 5}}}));
    both.DoUpgrade(nullptr);
    EXPECT_EQ(both.GetUpgradeLevel(), 1);
    EXPECT_FALSE(tutorial.IsDuringTutorial());
    // Both steps were cleared by a single level costing 10.
    EXPECT_EQ(money.silverCoin.value, 90.0);
}

TEST_F(UpgradableTest, GlobalLookupTakesTheFirstCarrierAndLinelessObjectsReadIt) {
    GameManager& game = managers.AddComponent<GameManager>();
    GlobalUpgrade& global = managers.AddComponent<GlobalUpgrade>();
    // Objects without a line reach the global upgrades through the GameManager, so this link has
    // to be set for the lineless lookup further down.
    game.globalUpgrade = Ref<GlobalUpgrade>(&global);
    Upgradable& first = Add(Line("A", {1, 2, 3}, {{UpgradeType::Speed, {2, 3, 4}}}));
    Upgradable& second =
        Add(Line("B", {1, 2, 3}, {{UpgradeType::Speed, {9, 9, 9}}, {UpgradeType::Gains, {5, 6, 7}}}));
    global.globalUpgradesArray = {Ref<Upgradable>(&first), Ref<Upgradable>(&second)};
    // At level 1 the first line gives 3 for speed, and the 9 of the second line is never reached.
    // Gains is missing from the first line, so the second, still at level 0, gives 5. No line
    // carries HarvestSpeed, which leaves the neutral 1.
    first.Load(1);
    EXPECT_EQ(global.GetUpgradableValue(UpgradeType::Speed), 3.0f);
    EXPECT_EQ(global.GetUpgradableValue(UpgradeType::Gains), 5.0f);
    EXPECT_EQ(global.GetUpgradableValue(UpgradeType::HarvestSpeed), 1.0f);
    Upgradable& lineless = Add(nullptr);
    EXPECT_EQ(lineless.GetUpgradeValue(UpgradeType::Speed), 3.0f);
    // With no global upgrades to ask, the lookup falls back to the neutral 1 instead of failing.
    game.globalUpgrade.Reset();
    EXPECT_EQ(lineless.GetUpgradeValue(UpgradeType::Speed), 1.0f);
}

TEST_F(UpgradableTest, HireWorkerHiresEveryLevelOnLoadAndTheNewOneOnPurchase) {
    GameManager& game = managers.AddComponent<GameManager>();
    HireWorker& hire = engine.CreateGameObject("Hire").AddComponent<HireWorker>();
    game.hireWorker = Ref<HireWorker>(&hire);
    GameObject& areaObject = engine.CreateGameObject("Area0");
    AreaManager& areaManager = areaObject.AddComponent<AreaManager>();
    Area& area = areaObject.AddComponent<Area>();
    areaManager.area = Ref<Area>(&area);
    Facility& peel = engine.CreateGameObject("Peel").AddComponent<Facility>();
    peel.facilityType = Facility::FacilityType::Facility1;
    // The spots start inactive so that none counts as a worker before the hirer unlocks it.
    for (int i = 0; i < 4; ++i) {
        GameObject& spotObject = engine.CreateGameObject("Spot" + std::to_string(i), &peel.GetTransform());
        spotObject.SetActive(false);
        peel.workSpots.emplace_back(&spotObject.AddComponent<WorkSpot>());
    }
    area.facilities = {Ref<Facility>(&peel)};
    game.areaManagers = {Ref<AreaManager>(&areaManager)};

    HireWorkerUpgradable& hirer = engine.CreateGameObject("Hirer").AddComponent<HireWorkerUpgradable>();
    hirer.upgradesSO = Line("Hire", {10, 20, 30, 40}, {{UpgradeType::WorkerAmount, {1, 2, 3, 4}}});
    hirer.workerHireUpgradesSO = std::make_shared<WorkerHireUpgradesSO>();
    // Entry i names the worker hired at level i: lumber, peel, lumber, peel. Loading level 2
    // therefore runs entries 0, 1 and 2, which fills one peel spot and tries lumber twice.
    for (auto type : {WorkerSpawnInfoType::Lumber, WorkerSpawnInfoType::Peel, WorkerSpawnInfoType::Lumber,
                      WorkerSpawnInfoType::Peel}) {
        hirer.workerHireUpgradesSO->workersOrder.push_back({type});
    }
    LogCapture log;
    hirer.Load(2);
    // Levels 0 and 2 hire lumber workers; without a template the hire point says so each time.
    EXPECT_EQ(log.Count("Hire point 'Hire' has no lumber template"), 2);
    EXPECT_EQ(peel.Worker_Amount(), 1);
    // 30 is exactly the price at level 2. Buying level 3 hires entry 3 alone, a peel worker, so
    // the count goes from 1 to 2; running the whole list again would add more.
    money.silverCoin.value = 30.0;
    hirer.DoUpgrade(nullptr);
    EXPECT_EQ(hirer.GetUpgradeLevel(), 3);
    EXPECT_EQ(peel.Worker_Amount(), 2);
}

TEST_F(UpgradableTest, SavedSpotLevelsThatDoNotFitTheAreaAreDroppedOrClipped) {
    GameObject& areaObject = engine.CreateGameObject("Area0");
    AreaManager& areaManager = areaObject.AddComponent<AreaManager>();
    Area& area = areaObject.AddComponent<Area>();
    areaManager.area = Ref<Area>(&area);
    Facility& facility = engine.CreateGameObject("F").AddComponent<Facility>();
    area.facilities = {Ref<Facility>(&facility)};
    WorkSpot& spotA = engine.CreateGameObject("A").AddComponent<WorkSpot>();
    WorkSpot& spotB = engine.CreateGameObject("B").AddComponent<WorkSpot>();
    // Both spots share one line but keep their own levels. Three prices make 2 the highest level
    // that a saved value can restore.
    spotA.upgradesSO = spotB.upgradesSO = Line("Spot", {10, 20, 30}, {});
    facility.workSpots = {Ref<WorkSpot>(&spotA), Ref<WorkSpot>(&spotB)};

    AreaUpgradeInfo saved;
    // The save describes two facilities, but the area has one with two spots. Level 1 fits, 99 is
    // clipped to 2, 4 has no third spot and is dropped, and the second facility is dropped whole.
    saved.facilityUpgradeInfos = {{{1, 99, 4}}, {{3}}};
    LogCapture log;
    saved.Load(areaManager);
    EXPECT_EQ(spotA.GetUpgradeLevel(), 1);
    EXPECT_EQ(spotB.GetUpgradeLevel(), 2);
    EXPECT_TRUE(log.Contains("dropped 1 facilities and 1 levels, clipped 1 levels"));

    // Saving again writes what the area now holds, so the dropped and clipped entries do not come
    // back.
    AreaUpgradeInfo written;
    written.Save(areaManager);
    ASSERT_EQ(written.facilityUpgradeInfos.size(), 1u);
    EXPECT_EQ(written.facilityUpgradeInfos[0].workstationLevels, (std::vector<int>{1, 2}));
}

// Several levels in one purchase: the exact sum of the level prices, one consumption, never past the
// max level; a sum the balance cannot cover changes nothing.
TEST_F(UpgradableTest, SeveralLevelsCostTheSumOfTheirPricesAndStopAtTheMaxLevel) {
    // Six prices make 5 the max level, and the closing 0 is the price at that level, which no
    // purchase reaches.
    Upgradable& u = Add(Line("Speed", {10, 20, 40, 80, 160, 0}, {{UpgradeType::Speed, {1, 2, 3, 4, 5, 6}}}));
    AnalyticsManager& analytics = managers.AddComponent<AnalyticsManager>();
    // From level 0, three levels cost 10 + 20 + 40 = 70. From level 2, ten are asked for but three
    // are left, costing 40 + 80 + 160 = 280. From level 5 nothing is left, so the price is 0.
    const struct {
        int level;
        int count;
        double price;  // of the levels actually bought
        int bought;
    } cases[] = {{0, 1, 10, 1}, {0, 3, 70, 3}, {2, 10, 280, 3}, {4, 10, 160, 1}, {5, 10, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " +" + std::to_string(c.count));
        u.Load(c.level);
        EXPECT_EQ(u.PriceOfLevels(c.count), c.price);
        if (c.bought == 0) continue;
        // One coin short of the whole sum buys nothing at all, even where the balance would cover
        // some of the levels.
        money.silverCoin.value = c.price - 1.0;
        u.DoUpgrades(c.count, nullptr);
        EXPECT_EQ(u.GetUpgradeLevel(), c.level);
        EXPECT_EQ(money.silverCoin.value, c.price - 1.0);
        money.silverCoin.value = c.price + 5.0;
        u.DoUpgrades(c.count, nullptr);
        EXPECT_EQ(u.GetUpgradeLevel(), c.level + c.bought);
        EXPECT_EQ(money.silverCoin.value, 5.0);
    }
    // Each level bought is reported as if it had been bought alone: 1 + 3 + 3 + 1 levels.
    EXPECT_EQ(analytics.SentEvents().size(), 2u * 8u);

    u.Load(0);
    // Two levels cost 30 and three cost 70, so 69 stops at two and 70 reaches three. The second
    // argument caps the count however large the balance.
    EXPECT_EQ(u.AffordableLevels(69.0, 10), 2);
    EXPECT_EQ(u.AffordableLevels(70.0, 10), 3);
    EXPECT_EQ(u.AffordableLevels(1e9, 2), 2);
    // 35 covers 10 + 20 but not the next 40, so Max gives 2. Ten ignores the balance and is cut
    // only by the five levels left.
    money.silverCoin.value = 35.0;
    EXPECT_EQ(u.LevelsToBuy(UpgradeAmount::Max), 2);
    EXPECT_EQ(u.LevelsToBuy(UpgradeAmount::Ten), 5);
    money.silverCoin.value = 0.0;
    EXPECT_EQ(u.LevelsToBuy(UpgradeAmount::Max), 1);  // still one, so its price can show
}

TEST_F(UpgradableTest, SeveralLevelsPassTheSameTutorialGatesAsOne) {
    TutorialManager& tutorial = managers.AddComponent<TutorialManager>();
    TutorialStep& speedStep = engine.CreateGameObject("SpeedStep").AddComponent<TutorialStep>();
    speedStep.stepName = TutorialStepName::SpeedUpgrade;
    tutorial.steps = {Ref<TutorialStep>(&speedStep)};
    money.silverCoin.value = 1000.0;
    Upgradable& gainsOnly = Add(Line("Gains", {10, 20, 30, 40}, {{UpgradeType::Gains, {0, 10, 20, 30}}}));
    gainsOnly.DoUpgrades(10, nullptr);
    EXPECT_EQ(gainsOnly.GetUpgradeLevel(), 0);
    EXPECT_EQ(money.silverCoin.value, 1000.0);
    Upgradable& speed = Add(Line("Speed", {10, 20, 30, 40}, {{UpgradeType::Speed, {1, 2, 3, 4}}}));
    // Ten levels are asked for and three are left: 10 + 20 + 30 = 60 is taken from the 1000. The
    // earlier refusal left the speed step current, and this purchase completes it.
    speed.DoUpgrades(10, nullptr);
    EXPECT_EQ(speed.GetUpgradeLevel(), 3);
    EXPECT_EQ(money.silverCoin.value, 940.0);
    EXPECT_FALSE(tutorial.IsDuringTutorial());
}

}  // namespace
}  // namespace nw
