/*
 * Checks what the game manager earns, unlocks, hires and levels up, using a small scene built anew
 * for each test. The fixture lays down a known table of gains per area and step, a three-row level
 * table and an empty silver balance. Tests then call the manager on scene.game and read the effect
 * back from the shared state: balances in scene.money, the running total in scene.data, floating
 * texts in canvas. Both tables must be in place before experience is loaded or money generated,
 * because those calls look up their values there.
 */
#include <gtest/gtest.h>

#include <limits>

#include "areas/BuyAreaButton.h"
#include "core/BoostManager.h"
#include "core/PrestigeSystem.h"
#include "core/base/GlobalValues.h"
#include "core/base/Rounding.h"
#include "platform/LogCapture.h"
#include "production/WorkSpot.h"
#include "progression/PerksManager.h"
#include "support/ManagerScene.h"
#include "ui/CanvasManager.h"

namespace nw {
namespace {

using FT = Facility::FacilityType;

class GameManagerTest : public ::testing::Test {
protected:
    // The engine and the manager scene are members, so they already exist when this body runs; it
    // only adds what the economy tests need on top. Boost and canvas are kept as pointers because
    // tests change the first and read the second.
    GameManagerTest() {
        GameObject& extras = app.engine->CreateGameObject("Extras");
        canvas = &extras.AddComponent<CanvasManager>();
        extras.AddComponent<PrestigeSystem>();
        boosts = &extras.AddComponent<BoostManager>();
        auto gains = std::make_shared<GainsSO>();
        // Two rows for a scene of at least three areas: area 2 deliberately has no row, which the
        // test for unknown areas relies on.
        gains->areas.resize(2);
        gains->areas[0].steps = {{FT::Facility1, 10.0f}, {FT::Facility2, 5.0f}, {FT::FinalDelivery, 2.5f}};
        gains->areas[1].steps = {{FT::Facility1, 1.0f}};
        scene.game->gainsSO = gains;
        auto levels = std::make_shared<PlayerDataSO>();
        // The thresholds are total experience, not the amount per level: 130 points pass 50 and
        // 120 and leave the player at level 2.
        for (auto [xp, diamonds] : {std::pair{50, 5.0}, {120, 10.0}, {300, 20.0}}) {
            PlayerLevel level;
            level.xpRequirement = xp;
            level.reward.consumables = {{diamonds, ConsumableType::Diamond}};
            levels->playerLevels.push_back(level);
        }
        scene.game->playerDataSO = levels;
        // Comes after the level table is assigned, as the level is worked out from that table.
        scene.game->LoadPlayerStatus(0);
        // The scene starts with 335 silver coins; clearing them lets a test compare the balance
        // with plain earnings.
        scene.money->silverCoin.value = 0.0;
    }

    // Declared before scene, whose initializer dereferences app.engine. Members are destroyed in
    // reverse order, so the engine also outlives the scene.
    test::TestEngine app;
    test::ManagerScene scene{*app.engine};
    CanvasManager* canvas = nullptr;
    BoostManager* boosts = nullptr;
};

TEST_F(GameManagerTest, JobMoneyRoundsHalvesToEvenAfterGainsAndBoost) {
    struct Case {
        FT type;
        float gains;
        float boost;
        float bonus;
        float expected;
    };
    // base 10 / 5 / 2.5 in area 0.
    for (const Case& c : {Case{FT::Facility1, 50, 1, 0, 15}, Case{FT::Facility2, 50, 1, 0, 8},
                          Case{FT::Facility2, 10, 1, 0, 6}, Case{FT::Facility2, 30, 1, 0, 6},
                          Case{FT::FinalDelivery, 0, 1, 0, 2}, Case{FT::FinalDelivery, 40, 1, 0, 4},
                          Case{FT::Facility1, 0, 2, 1.5f, 23}}) {
        boosts->multiplier = c.boost;
        // The balance carries over from case to case, so each payment is measured as a difference.
        const double before = scene.money->silverCoin.value;
        EXPECT_EQ(scene.game->GenerateMoney(scene.areas[0], c.type, c.gains, c.bonus), c.expected)
            << static_cast<int>(c.type) << " gains " << c.gains;
        EXPECT_EQ(scene.money->silverCoin.value - before, c.expected);
    }
    // The lifetime total must match the sum of all seven payments, 64, while the canvas holds just
    // the latest one.
    EXPECT_EQ(scene.data->Player_Data().totalMoneyEarned, 15 + 8 + 6 + 6 + 2 + 4 + 23);
    EXPECT_EQ(canvas->LastFeedbackValue(), 23.0);
}

// Perk values are percentages, so 10 becomes a factor of 1.1. The gains perk applies to the
// facility step and the ascencion perk to the final delivery.
TEST_F(GameManagerTest, PerksMultiplyTheRoundedAmountByKindOfFacility) {
    PerksManager& perks = app.engine->CreateGameObject("Perks").AddComponent<PerksManager>();
    perks.gainsBonus = 10.0f;
    perks.ascencionBonus = 50.0f;
    EXPECT_FLOAT_EQ(scene.game->GenerateMoney(scene.areas[0], FT::Facility1, 0, 0), 11.0f);  // 10 × 1.1
    // The order matters: rounding first gives 2 × 1.5 = 3, while multiplying first would give
    // 3.75. The perk result is not rounded again, hence the float comparison.
    EXPECT_FLOAT_EQ(scene.game->GenerateMoney(scene.areas[0], FT::FinalDelivery, 0, 0),
                    3.0f);  // round(2.5) × 1.5
    EXPECT_FLOAT_EQ(GlobalValues::GainsBonusMultiplier(), 1.1f);
    EXPECT_FLOAT_EQ(GlobalValues::AscencionBonusMultiplier(), 1.5f);
}

// Each lookup fails at a different point: an area the scene does not list, a step that area 1
// lacks, and an area without a row. All must yield zero rather than a fault, and the final count
// proves that no "0" text popped up.
TEST_F(GameManagerTest, UnknownAreaOrStepEarnsNothingAndShowsNoText) {
    AreaManager& stranger = app.engine->CreateGameObject("Stranger").AddComponent<AreaManager>();
    EXPECT_EQ(scene.game->GenerateMoney(&stranger, FT::Facility1, 50, 0), 0.0f);
    EXPECT_EQ(scene.game->GenerateMoney(scene.areas[1], FT::Facility3, 50, 0), 0.0f);
    EXPECT_EQ(scene.game->GetBaseGains(scene.areas[2], FT::Facility1), 0.0f);  // no gains row for area 2
    EXPECT_EQ(scene.game->GenerateMoney(0.0f), 0);
    EXPECT_EQ(canvas->FeedbackTexts(), 0);
}

TEST_F(GameManagerTest, BuildMoneyBoostsOnlyThePercentagePart) {
    // No global upgrade: the gains value reads 1 (percent).
    boosts->multiplier = 2.0f;
    EXPECT_EQ(scene.game->GenerateMoney(125.0f), 128);  // 1 * 2 * 125 / 100 + 125 = 127.5 -> 128
    EXPECT_EQ(scene.game->GenerateMoney(75.0f), 76);    // 76.5 -> 76
}

// Converting an out-of-range or NaN floating value to an integer is undefined in C++, so the
// helper has to clamp first. The pairs cover halves on both sides of zero, where ordinary rounding
// would turn 2.5 into 3.
TEST_F(GameManagerTest, HugeOrNaNAmountsSaturateInsteadOfOverflowing) {
    EXPECT_EQ(SaturateToInt32(1e20), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(SaturateToInt32(-1e20), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(SaturateToInt32(std::numeric_limits<double>::quiet_NaN()), 0);
    for (auto [v, r] : {std::pair{2.5, 2.0}, {3.5, 4.0}, {-2.5, -2.0}, {6.5, 6.0}, {7.5, 8.0}, {0.49, 0.0}}) {
        EXPECT_EQ(RoundHalfToEven(v), r) << v;
    }
    EXPECT_EQ(scene.game->GenerateMoney(std::numeric_limits<float>::max()),
              std::numeric_limits<std::int32_t>::max());
}

TEST_F(GameManagerTest, OneGainCanPassSeveralLevelsWithEveryReward) {
    int raised = 0;
    // Kept in a local so the callback stays registered for the whole test; the counter is declared
    // first and therefore outlives it.
    Subscription s = GameManager::OnXPGained.Subscribe([&] { ++raised; });
    scene.game->GainPlayerXP(130);
    EXPECT_EQ(scene.game->Player_Level(), 2);
    EXPECT_EQ(scene.money->diamond.value, 15.0);
    // One gain raises one event however many levels it passes, whereas the haptic pulse comes once
    // per level.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(app.engine->GetHaptics().successPulses, 2);
    EXPECT_EQ(scene.game->GetCurrentXPAsString(), "130/300");
    // Progress is measured within the current level: (130 - 120) / (300 - 120).
    EXPECT_NEAR(scene.game->GetNextLevelCompletionRatio(), 10.0f / 180.0f, 1e-6f);
    EXPECT_EQ(scene.game->GetNextlevelReward().consumables.at(0).value, 20.0);

    // 1130 points pass the last threshold. Level 3 has no row after it, so the text, the ratio and
    // the reward must all fall back to empty values.
    scene.game->GainPlayerXP(1000);
    EXPECT_EQ(scene.game->Player_Level(), 3);
    EXPECT_EQ(scene.game->GetCurrentXPAsString(), "-/-");
    EXPECT_EQ(scene.game->GetNextLevelCompletionRatio(), 0.0f);
    EXPECT_TRUE(scene.game->GetNextlevelReward().consumables.empty());
    scene.game->GainPlayerXP(5000);
    EXPECT_EQ(scene.money->diamond.value, 35.0);  // no reward past the table

    // Loading works the level out afresh, down from 3 to 2, and reaching a threshold exactly is
    // enough to pass it.
    scene.game->LoadPlayerStatus(120);
    EXPECT_EQ(scene.game->Player_Level(), 2);
}

TEST_F(GameManagerTest, GoldBarCreditsSetTheCapFlagButNeverTakeEarnedSilverCoin) {
    GameObject& storage = app.engine->CreateGameObject("Vault", &scene.areas[0]->GetTransform());
    MoneyFacility& vault = storage.AddComponent<MoneyFacility>();
    for (int i = 0; i < 4; ++i) vault.socketArray.emplace_back(&app.engine->CreateGameObject("Socket"));
    GameObject& lockedStorage = app.engine->CreateGameObject("LockedVault", &scene.areas[1]->GetTransform());
    MoneyFacility& locked = lockedStorage.AddComponent<MoneyFacility>();
    // One more socket under area 1. Counting it would make the cap 5, so the expected 4 shows that
    // this facility is left out.
    locked.socketArray.emplace_back(&app.engine->CreateGameObject("Socket"));
    scene.game->moneyFacilities = {Ref<MoneyFacility>(&vault), Ref<MoneyFacility>(&locked)};

    EXPECT_EQ(scene.game->GetDirtyMoneyCap(), 4.0f);
    scene.money->silverCoin.value = 2.0;
    // Adding nothing still refreshes the flag: 2 coins are below the cap of 4.
    scene.money->goldBar.Increment(0.0);
    EXPECT_TRUE(scene.money->canIncreaseDirtyMoney);
    scene.money->silverCoin.value = 5000.0;
    scene.money->goldBar.Increment(100.0);  // e.g. accepting offline gains
    EXPECT_FALSE(scene.money->canIncreaseDirtyMoney);
    EXPECT_EQ(scene.money->silverCoin.value, 5000.0);
}

TEST_F(GameManagerTest, FreshAreasUnlockTheFirstAndOfferTheNextAtEndOfFrame) {
    BuyAreaButton& button = app.engine->CreateGameObject("Buy1").AddComponent<BuyAreaButton>();
    scene.areas[1]->button = Ref<BuyAreaButton>(&button);
    // Locked by hand, so that loading an empty save is what unlocks it.
    scene.areas[0]->isUnlocked = false;
    scene.game->LoadAreas({});
    EXPECT_TRUE(scene.areas[0]->isUnlocked);
    EXPECT_FALSE(button.areaManager);
    // The offer for the next area waits for the end of the frame, so the button has no area until
    // one frame has run.
    app.engine->Frame(0.02f);
    EXPECT_EQ(button.areaManager, scene.areas[1]);
    // Index -1, the place before the first area, counts as unlocked, while an index past the end
    // counts as locked.
    EXPECT_TRUE(scene.game->GetUnlock(-1));
    EXPECT_TRUE(scene.game->GetUnlock(0));
    EXPECT_FALSE(scene.game->GetUnlock(1));
    EXPECT_FALSE(scene.game->GetUnlock(99));
    EXPECT_EQ(scene.game->GetUnlockedAreaAmount(), 1);
    EXPECT_EQ(scene.areas[2]->Index(), 2);
}

TEST_F(GameManagerTest, WorkersAreAddedByKindToTheFirstArea) {
    HireWorker& hire = app.engine->CreateGameObject("Hire").AddComponent<HireWorker>();
    scene.game->hireWorker = Ref<HireWorker>(&hire);
    Area& area = *scene.areas[0]->area;
    Facility& peel = app.engine->CreateGameObject("Peel").AddComponent<Facility>();
    peel.facilityType = FT::Facility1;
    Facility& block = app.engine->CreateGameObject("Block").AddComponent<Facility>();
    block.facilityType = FT::Facility2;
    for (Facility* facility : {&peel, &block}) {
        for (int i = 0; i < 3; ++i) {
            GameObject& spot = app.engine->CreateGameObject("Spot", &facility->GetTransform());
            spot.SetActive(false);
            facility->workSpots.emplace_back(&spot.AddComponent<WorkSpot>());
        }
    }
    area.facilities = {Ref<Facility>(&peel), Ref<Facility>(&block)};
    LogCapture log;
    // Peel goes to the Facility1 station and Block to the Facility2 one, each with three spots, so
    // no hire lacks room. None must leave every count unchanged.
    for (auto type : {WorkerSpawnInfoType::Lumber, WorkerSpawnInfoType::Peel, WorkerSpawnInfoType::Block,
                      WorkerSpawnInfoType::Block, WorkerSpawnInfoType::None}) {
        scene.game->AddNewWorker(type);
    }
    // The hire point has no template here: the one lumber hire reaches it and says so.
    EXPECT_EQ(log.Count("Hire point 'Hire' has no lumber template"), 1);
    EXPECT_EQ(hire.LumberSpawned(), 0);
    EXPECT_EQ(peel.Worker_Amount(), 1);
    EXPECT_EQ(block.Worker_Amount(), 2);
}

TEST_F(GameManagerTest, SavedGlobalLevelsBeyondTheLineAreClipped) {
    GlobalUpgrade& global = app.engine->CreateGameObject("Global").AddComponent<GlobalUpgrade>();
    Upgradable& speed = app.engine->CreateGameObject("Speed").AddComponent<Upgradable>();
    speed.upgradesSO = std::make_shared<UpgradesSO>();
    // Three prices make levels 0 to 2, so the saved 7 becomes 2. The second saved level, 4, has no
    // upgrade to go with it and must be passed over.
    speed.upgradesSO->upgradesInfo.price = {1, 2, 3};
    global.globalUpgradesArray = {Ref<Upgradable>(&speed)};
    scene.game->globalUpgrade = Ref<GlobalUpgrade>(&global);
    GlobalUpgradeInfo info;
    info.globalUpgradeLevels = {7, 4};
    LogCapture log;
    scene.game->LoadGlobalUpgrades(&info);
    EXPECT_EQ(speed.GetUpgradeLevel(), 2);
    EXPECT_TRUE(log.Contains("clipped to 2"));
    // Without a saved record the level returns to 0 instead of keeping the one loaded before.
    scene.game->LoadGlobalUpgrades(nullptr);
    EXPECT_EQ(speed.GetUpgradeLevel(), 0);
}

}  // namespace
}  // namespace nw
