#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameSession.h"
#include "areas/AreaManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/PrestigeSystem.h"
#include "core/base/ConsumableManager.h"
#include "core/base/GlobalValues.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "progression/base/GlobalUpgrade.h"
#include "progression/base/Upgradable.h"
#include "support/QuietSession.h"
#include "support/TempDirectory.h"
#include "support/WholeWorld.h"
#include "ui/LoadingScreen.h"
#include "ui/ScreenAfterReset.h"

namespace nw {
namespace {

constexpr int kSwiftFeet = 1;

Upgradable* GlobalUpgradeAt(int index) {
    GameManager* game = GameManager::Instance();
    return game != nullptr && game->globalUpgrade ? game->globalUpgrade->globalUpgradesArray.at(index).Get()
                                                  : nullptr;
}

// A whole run of the default game: earn to the price of a point, ascend, and play on in the new run.
TEST(AscensionRunTest, ARunEndsInPointsAndTheNextStartsFreshWithWhatLasts) {
    test::TempDirectory temp;
    SessionOptions options = test::QuietSession(temp.Path() / "data");
    options.completeIntro = true;
    GameSession session(options);
    ASSERT_TRUE(session.Start());
    Engine& engine = session.GetEngine();

    PrestigeSystem* prestige = PrestigeSystem::Instance();
    ASSERT_NE(prestige, nullptr);
    prestige->prestigePointPrice = 100.0f;
    for (int second = 0; second < 300 && prestige->prestigePointToGet < 2.0f; ++second) session.Play(1.0);
    ASSERT_GE(prestige->prestigePointToGet, 2.0f);
    const float points = prestige->prestigePointToGet;
    const double earned = DataManager::Instance()->Player_Data().totalMoneyEarned;

    // The run grows beyond what was saved: bought areas, a global upgrade, a perk level.
    test::UnlockWholeWorld(*GameManager::Instance(), false);
    ASSERT_NE(GlobalUpgradeAt(kSwiftFeet), nullptr);
    GlobalUpgradeAt(kSwiftFeet)->Load(2);
    DataManager::Instance()->Player_Data().gainsBonusLevel = 2;
    engine.Find("Managers")->name = "FirstRun";

    prestige->Prestige();
    const auto saved = nlohmann::json::parse(engine.Store().GetString(DataManager::Save_Key));
    EXPECT_EQ(saved["silverCoins"], 0.0);
    EXPECT_EQ(saved["goldBars"], 0.0);
    EXPECT_TRUE(saved["savedAreaData"].empty());
    EXPECT_EQ(saved["lastLogin"], "");
    EXPECT_EQ(saved["totalMoneyEarned"], 0.0);
    EXPECT_EQ(saved["prestigePoints"], points);
    EXPECT_EQ(saved["gainsBonusLevel"], 2);
    EXPECT_EQ(saved["globalUpgradeInfo"]["globalUpgradeLevels"][kSwiftFeet], 2);

    // The loading screen covers the old run until the scene reloads under it.
    session.Play(0.5);
    LoadingScreen* loading = LoadingScreen::Current();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->container->ActiveSelf());
    EXPECT_NE(engine.Find("FirstRun"), nullptr);
    for (int frame = 0; frame < 600 && engine.Find("FirstRun") != nullptr; ++frame)
        session.Frame(1.0f / 60.0f);
    ASSERT_EQ(engine.Find("FirstRun"), nullptr) << "the game scene did not reload";

    const PlayerData& record = DataManager::Instance()->Player_Data();
    EXPECT_EQ(ConsumableManager::Instance()->silverCoin.value, 0.0);
    EXPECT_EQ(ConsumableManager::Instance()->goldBar.value, 0.0);
    EXPECT_EQ(record.totalMoneyEarned, 0.0);
    EXPECT_EQ(record.prestigePoints, points);
    EXPECT_EQ(record.prestigePointsInPreviousRun, points);
    EXPECT_EQ(record.statistics.ascensions, 1);
    EXPECT_GE(record.statistics.lifetimeMoneyEarned, earned);
    EXPECT_EQ(record.gainsBonusLevel, 2);
    EXPECT_EQ(GlobalUpgradeAt(kSwiftFeet)->CurrentLevel(), 2);
    const GameManager* game = GameManager::Instance();
    ASSERT_GE(game->areaManagers.size(), 2u);
    EXPECT_TRUE(game->areaManagers[0]->isUnlocked);
    EXPECT_FALSE(game->areaManagers[1]->isUnlocked);
    EXPECT_EQ(engine.FindObjectsOfType<LoadingScreen>().size(), 1u);

    // The loading screen folds away and welcomes the new run; the player taps the welcome away, through
    // the loading screen that stays on top, transparent.
    session.Play(1.0);
    ScreenAfterReset* welcome = ScreenAfterReset::Instance();
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(welcome->isOpen);
    ASSERT_NE(welcome->closeButton.Get(), nullptr);
    const ScreenQuad quad =
        welcome->closeButton->GetGameObject().GetComponent<RectTransform>()->ScreenCorners();
    const Vector2 centre = (quad.corners[0] + quad.corners[2]) * 0.5f;
    engine.System<Input>().PressTouch(0, centre);
    session.Frame(1.0f / 60.0f);
    engine.System<Input>().ReleaseTouch(0, centre);
    session.Play(2.5);
    EXPECT_FALSE(welcome->isOpen);
    EXPECT_FALSE(welcome->container->ActiveSelf());

    // The perk bought in the first run pays in the second: level 2 of the gains ladder is +25 %.
    EXPECT_FLOAT_EQ(GlobalValues::GainsBonusMultiplier(), 1.25f);

    // The new run earns from nothing again, at the scene's own price.
    session.Play(60.0);
    EXPECT_GT(record.totalMoneyEarned, 0.0);
    EXPECT_EQ(
        PrestigeSystem::Instance()->prestigePointToGet,
        PrestigeSystem::PointsFor(record.totalMoneyEarned, PrestigeSystem::Instance()->prestigePointPrice));
    EXPECT_EQ(record.prestigePoints, points);
}

}  // namespace
}  // namespace nw
