/*
 * Plays missions through the real popup and HUD: progress comes in through the money manager or
 * OnProgress, and the tests read the cards, the claim buttons and the badge. A claim pays the
 * current level's XP into the game manager and moves the mission up one level, while the progress
 * counter carries on. Depending on the mission type, progress is either added up or replaced by
 * the latest total. Start has to run before MissionAt or the cards are used, and Open before a
 * button is clicked.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/base/ConsumableManager.h"
#include "core/base/PlayerDataSO.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Slider.h"
#include "platform/TextLabel.h"
#include "progression/Mission.h"
#include "progression/MissionButton.h"
#include "progression/MissionManager.h"
#include "progression/MissionPopup.h"
#include "progression/MissionSO.h"
#include "support/AssetEngine.h"

namespace nw {
namespace {

/// The game's mission popup and HUD over missions made in code, with a player level far away.
class MissionTest : public ::testing::Test {
protected:
    // The only player level needs 1000000 XP, so the few points paid in these tests never reach it
    // and currentPlayerXP can be compared with a plain sum of the rewards. The level table is set
    // before LoadPlayerStatus runs.
    MissionTest() {
        auto levels = std::make_shared<PlayerDataSO>();
        levels->playerLevels = {{1000000, {}}};
        game().playerDataSO = levels;
        game().LoadPlayerStatus(0);
        app.managers->money->goldBar.value = 1e9;
    }

    static std::shared_ptr<MissionSO> Ladder(MissionType type, std::vector<MissionLevels> levels) {
        auto so = std::make_shared<MissionSO>();
        so->missionName = "Smelt";
        so->missionType = type;
        so->description = "Smelt {0}";
        so->missionLevels = std::move(levels);
        return so;
    }

    void Start(std::vector<std::shared_ptr<MissionSO>> sos, MissionsInfo info = {}) {
        // The assets go in first because Load pairs the saved entries with them. With the default
        // empty info the missions start at level 0 with no progress.
        manager.missionSos = std::move(sos);
        manager.Load(info);
    }

    /// Opens the popup as the player does, so its buttons take taps.
    void Open() {
        popup.Show();
        app.Play(0.3);
    }

    GameManager& game() { return *app.managers->game; }
    Mission& MissionAt(int i) { return *manager.Missions().at(i); }
    GameObject& Card(int i) { return app.Child(popupObject, "Window/Panel/Mission" + std::to_string(i)); }
    Button& ClaimOf(int i) { return app.At<Button>(Card(i), "Claim"); }
    GameObject& Star(int i, int star) { return app.Child(Card(i), "Stars/Star" + std::to_string(star)); }
    float StarScale(int i, int star) { return Star(i, star).GetTransform().LocalScale().x; }

    // Declaration order matters here: the later members are looked up through app, and popup and
    // claimAll are found inside popupObject, so that must be instantiated before them.
    test::AssetEngine app;
    GameObject& hud = app.Instantiate("Hud");
    Image& badge = app.At<Image>(hud, "Missions/Badge");
    GameObject& popupObject = app.Instantiate("MissionPopup");
    MissionPopup& popup = *popupObject.GetComponent<MissionPopup>();
    Button& claimAll = app.At<Button>(popupObject, "Window/Panel/ClaimAll");
    MissionManager& manager = app.engine->CreateGameObject("Missions").AddComponent<MissionManager>();
};

TEST_F(MissionTest, CleanedMoneyAddsUpAndAClaimPaysTheLevelKeepsTheCounterAndPopsAStar) {
    Start({Ladder(MissionType::MoneyLaunderingAmount, {{100, 40}, {500, 90}})});
    ConsumableManager& money = *app.managers->money;
    money.DirtyMoneyIntoClean(60.0, 100.0f);
    EXPECT_FALSE(MissionAt(0).RewardAvailable());
    EXPECT_FALSE(badge.IsEnabled());
    EXPECT_FALSE(claimAll.interactable);
    EXPECT_FALSE(ClaimOf(0).interactable);
    EXPECT_TRUE(app.Child(Card(0), "Locked").ActiveSelf());

    // Laundered amounts add up for this type: 60 + 70 = 130, which passes the first target of 100.
    // The 60 alone did not, so the claim controls were still off above.
    money.DirtyMoneyIntoClean(70.0, 100.0f);
    EXPECT_FLOAT_EQ(MissionAt(0).currentValueToTarget, 130.0f);
    EXPECT_TRUE(badge.IsEnabled());
    EXPECT_TRUE(claimAll.interactable);
    EXPECT_TRUE(ClaimOf(0).interactable);
    EXPECT_EQ(app.At<TextLabel>(Card(0), "Claim/Reward").text, "40 XP");

    Open();
    EXPECT_FALSE(app.Child(Card(0), "Locked").ActiveSelf());
    ClaimOf(0).Click();
    EXPECT_EQ(game().currentPlayerXP(), 40);
    EXPECT_EQ(MissionAt(0).missionLevel, 1);
    EXPECT_FLOAT_EQ(MissionAt(0).currentValueToTarget, 130.0f);
    // The counter is not reset by a claim, so the rate is now measured against the second target:
    // 130 / 500 = 0.26.
    EXPECT_FLOAT_EQ(MissionAt(0).CompletionRate(), 0.26f);
    EXPECT_FALSE(badge.IsEnabled());
    EXPECT_FALSE(claimAll.interactable);

    // Read before another frame is played, so this is the first state of the pop. After 0.2 s the
    // scale is near its peak, and after 0.45 s in all it has settled at 1.
    EXPECT_EQ(StarScale(0, 0), 0.0f) << "the earned star starts from nothing";
    app.Play(0.2);
    EXPECT_NEAR(StarScale(0, 0), MissionButton::kStarPopScale, 0.1f);
    app.Play(0.25);
    EXPECT_FLOAT_EQ(StarScale(0, 0), 1.0f);
    EXPECT_TRUE(Star(0, 0).ActiveInHierarchy());
    EXPECT_FALSE(Star(0, 1).ActiveInHierarchy());
    EXPECT_FLOAT_EQ(app.At<Slider>(Card(0), "Progress").Value(), 0.26f);
    EXPECT_EQ(app.At<TextLabel>(Card(0), "Description").text, "Smelt 500");
    EXPECT_EQ(app.At<TextLabel>(Card(0), "Locked/Reward").text, "90 XP");

    // 130 is below the second target of 500, so the click must leave the XP at the 40 already
    // paid.
    ClaimOf(0).Click();
    EXPECT_EQ(game().currentPlayerXP(), 40) << "too little progress claims nothing";
}

TEST_F(MissionTest, CapacityAndPopulationFollowTheLastTotal) {
    Start({Ladder(MissionType::UndergroundStorageCapacity, {{35, 1}, {60, 2}}),
           Ladder(MissionType::MafiaGuysAmount, {{35, 1}, {60, 2}})});
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        MissionAt(i).OnProgress(40.0f);
        EXPECT_TRUE(badge.IsEnabled());
        // For these types a report replaces the counter: after 40 and then 30 the value is 30, not
        // 70. That is below the target of 35, so a reward that was on offer is withdrawn.
        MissionAt(i).OnProgress(30.0f);
        MissionAt(i).OnProgress(std::numeric_limits<float>::quiet_NaN());
        EXPECT_FLOAT_EQ(MissionAt(i).currentValueToTarget, 30.0f) << "a total that is no number is ignored";
        EXPECT_FALSE(MissionAt(i).RewardAvailable());
        // Both missions share the one badge, so it has to go out here for the second pass to prove
        // anything about its own mission.
        EXPECT_FALSE(badge.IsEnabled());
    }
}

TEST_F(MissionTest, TheLastLevelStopsTheCounterAndItsClaimCompletesTheMission) {
    MissionsInfo saved;
    // Starts on the last level, index 1, with 15 of the 20 needed. Adding 10 gives 25, which meets
    // the target and stops the counter, so the later 100 is ignored instead of giving 125.
    saved.missionsInfosToSaves = {{1, 15.0f, false}};
    Start({Ladder(MissionType::MoneyLaunderingAmount, {{10, 5}, {20, 7}})}, saved);
    MissionAt(0).OnProgress(10.0f);
    EXPECT_TRUE(MissionAt(0).StopProgress());
    MissionAt(0).OnProgress(100.0f);
    EXPECT_FLOAT_EQ(MissionAt(0).currentValueToTarget, 25.0f);

    Open();
    ClaimOf(0).Click();
    app.Play(0.5);
    EXPECT_EQ(game().currentPlayerXP(), 7);
    EXPECT_TRUE(MissionAt(0).missionComplete);
    // Completion is held in the flag alone: the level stays at the last valid index, 1, and does
    // not move on to 2, which has no ladder entry.
    EXPECT_EQ(MissionAt(0).missionLevel, 1);
    EXPECT_TRUE(Star(0, 0).ActiveInHierarchy());
    EXPECT_TRUE(Star(0, 1).ActiveInHierarchy());
    EXPECT_FALSE(Star(0, 2).ActiveInHierarchy()) << "a two-level ladder has two stars";
    EXPECT_FALSE(app.Child(Card(0), "Slots/Slot2").ActiveInHierarchy());
    EXPECT_TRUE(app.Child(Card(0), "Maxed").ActiveInHierarchy());
    EXPECT_FALSE(ClaimOf(0).interactable);
    EXPECT_FALSE(badge.IsEnabled());
    // Calls the mission directly because the disabled button would not let a second claim through;
    // the mission itself has to refuse it.
    MissionAt(0).ReceiveReward();
    EXPECT_EQ(game().currentPlayerXP(), 7) << "complete is final";
}

TEST_F(MissionTest, ClaimAllAdvancesEveryClaimableMissionOneLevel) {
    MissionsInfo saved;
    // Against the first target of 100, the progress of 250 and 120 can be claimed and 50 cannot.
    // The first click therefore pays 10 + 10 = 20.
    saved.missionsInfosToSaves = {{0, 250.0f, false}, {0, 120.0f, false}, {0, 50.0f, false}};
    const std::vector<MissionLevels> ladder{{100, 10}, {200, 20}, {300, 30}};
    Start({Ladder(MissionType::MoneyLaunderingAmount, ladder),
           Ladder(MissionType::MoneyLaunderingAmount, ladder),
           Ladder(MissionType::MoneyLaunderingAmount, ladder)},
          saved);
    EXPECT_TRUE(claimAll.interactable);
    Open();
    claimAll.Click();
    EXPECT_EQ(game().currentPlayerXP(), 20);
    EXPECT_EQ(MissionAt(0).missionLevel, 1);
    EXPECT_EQ(MissionAt(1).missionLevel, 1);
    EXPECT_EQ(MissionAt(2).missionLevel, 0);
    EXPECT_TRUE(claimAll.interactable) << "the first mission is past its next target too";
    // Only the first mission still qualifies, since 250 passes 200 while 120 does not. It pays 20
    // more, making 40, and then stops at level 2 because 250 is short of 300.
    claimAll.Click();
    EXPECT_EQ(game().currentPlayerXP(), 40);
    EXPECT_EQ(MissionAt(0).missionLevel, 2);
    EXPECT_FALSE(claimAll.interactable);
    EXPECT_FALSE(badge.IsEnabled());
}

TEST(MissionDescriptionTest, EveryPlaceholderShowsTheFormattedTarget) {
    struct Case {
        const char* description;
        float target;
        const char* shown;
    };
    // The cases cover one placeholder, a repeated one that must be replaced in both places, and
    // none at all, where the text stays as written. Large targets are shortened, so 14000 becomes
    // 14K.
    for (const Case& c : {Case{"Reach {0} faithful", 25.0f, "Reach 25 faithful"},
                          Case{"{0} now, {0} in all", 14000.0f, "14K now, 14K in all"},
                          Case{"No target here", 5.0f, "No target here"}}) {
        EXPECT_EQ(MissionButton::DescriptionText(c.description, c.target), c.shown) << c.description;
    }
}

}  // namespace
}  // namespace nw
