/*
 * Checks how a mission manager turns saved entries into live missions and back. The tests pass a
 * MissionsInfo to Load, then read the outcome from Missions(), from the popup's cards or from what
 * Save writes. Entries belong to missions by position, so the first entry goes with missionSos[0].
 * Bad data must leave both missions usable, and the captured log shows that a repair was reported.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/LogCapture.h"
#include "progression/Mission.h"
#include "progression/MissionManager.h"
#include "progression/MissionSO.h"
#include "support/AssetEngine.h"

namespace nw {
namespace {

/// Two three-level missions and the game's mission popup, loaded from saved entries.
class MissionManagerTest : public ::testing::Test {
protected:
    MissionManagerTest() {
        for (int i = 0; i < 2; ++i) {
            // Separate assets let a test spoil the second mission without touching the first. The
            // targets 10, 20 and 30 are paired with the rewards 1, 2 and 3, so valid level indexes
            // run from 0 to 2.
            auto so = std::make_shared<MissionSO>();
            so->missionType = MissionType::MoneyLaunderingAmount;
            so->missionLevels = {{10, 1}, {20, 2}, {30, 3}};
            manager.missionSos.push_back(so);
        }
    }

    Mission& MissionAt(int i) { return *manager.Missions().at(i); }

    // Members are built in this order: the popup exists before the manager is added, and both
    // exist before the constructor body fills missionSos.
    test::AssetEngine app;
    GameObject& popup = app.Instantiate("MissionPopup");
    MissionManager& manager = app.engine->CreateGameObject("Missions").AddComponent<MissionManager>();
};

TEST_F(MissionManagerTest, ASavedLevelPastTheLadderLoadsCompleteAtTheTop) {
    MissionsInfo saved;
    // An entry holds the level index, the progress and the complete flag. Index 7 is past the top
    // index 2, so the mission ends at 2 and complete although the saved flag is false.
    saved.missionsInfosToSaves = {{7, 3.0f, false}};
    manager.Load(saved);
    EXPECT_TRUE(MissionAt(0).missionComplete);
    EXPECT_EQ(MissionAt(0).missionLevel, 2);
    EXPECT_FALSE(MissionAt(0).Claimable());
    GameObject& card = app.Child(popup, "Window/Panel/Mission0");
    EXPECT_TRUE(app.Child(card, "Maxed").ActiveSelf());
    EXPECT_TRUE(app.Child(card, "Stars/Star2").ActiveSelf());
    EXPECT_FALSE(app.At<Button>(card, "Claim").interactable);
}

TEST_F(MissionManagerTest, AnEmptySaveStartsEveryMissionAfreshWhateverTheAssetsHeld) {
    manager.missionSos[1]->missionLevel = 2;
    manager.missionSos[1]->currentValueToTarget = 50.0f;
    manager.missionSos[1]->missionComplete = true;
    manager.Load({});
    const MissionsInfo saved = manager.Save();
    ASSERT_EQ(saved.missionsInfosToSaves.size(), 2u);
    for (const MissionsInfosToSave& entry : saved.missionsInfosToSaves) {
        EXPECT_EQ(entry.missionLevel, 0);
        EXPECT_EQ(entry.currentValueToTarget, 0.0f);
        EXPECT_FALSE(entry.missionComplete);
    }
}

TEST_F(MissionManagerTest, UnsoundEntriesAreCleanedOrDroppedWithALineEachAndTheRestIsKept) {
    struct Case {
        const char* what;
        MissionsInfosToSave entry;
        int level;
        int lines;  // besides the line of the dropped extra entry
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case& c :
         {Case{"sound", {1, 14.0f, false}, 1, 0}, Case{"negative progress", {1, -5.0f, false}, 1, 1},
          Case{"NaN progress", {1, std::numeric_limits<float>::quiet_NaN(), false}, 1, 1},
          Case{"infinite progress", {1, inf, false}, 1, 1},
          Case{"negative infinite progress", {1, -inf, false}, 1, 1},
          Case{"negative level", {-3, 14.0f, false}, 0, 1}}) {
        SCOPED_TRACE(c.what);
        MissionsInfo saved;
        // Three entries for two missions: the third is surplus in all cases and accounts for the
        // fixed 1 in the expected line count.
        saved.missionsInfosToSaves = {c.entry, {2, 25.0f, false}, {1, 1.0f, true}};
        LogCapture log;
        manager.Load(saved);
        EXPECT_EQ(static_cast<int>(log.Lines().size()), 1 + c.lines);
        EXPECT_EQ(log.Count("entries for 2 missions"), 1);
        const MissionsInfo written = manager.Save();
        ASSERT_EQ(written.missionsInfosToSaves.size(), 2u);
        const MissionsInfosToSave& first = written.missionsInfosToSaves[0];
        EXPECT_EQ(first.missionLevel, c.level);
        // Progress 14 survives in the sound case and in the negative-level case, where only the
        // level is reset to 0. The other repairs set the progress to 0 and keep level 1.
        EXPECT_EQ(first.currentValueToTarget, c.lines == 0 || c.entry.missionLevel < 0 ? 14.0f : 0.0f);
        const MissionsInfosToSave& second = written.missionsInfosToSaves[1];
        EXPECT_EQ(second.missionLevel, 2);
        EXPECT_EQ(second.currentValueToTarget, 25.0f);
        EXPECT_FALSE(second.missionComplete);
    }
}

}  // namespace
}  // namespace nw
