#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "areas/fixtures/AreaWorld.h"
#include "platform/JsonRecord.h"
#include "platform/LogCapture.h"
#include "support/ManagerScene.h"

namespace nw {
namespace {

using test::AreaWorld;
using test::TestEngine;

class AreaSaveTest : public ::testing::Test {
protected:
    AreaWorld& Open() {
        world = std::make_unique<AreaWorld>(*app.engine);
        return *world;
    }
    AreaWorld& Reopen() {
        world.reset();
        app.Restart();
        return Open();
    }
    void StoreSave(const std::string& text) {
        app.store->SetString("Save_Data", text);
        app.store->Flush();
    }
    PlayerData Saved() const {
        PlayerData saved;
        const auto text = app.store->CommittedString("Save_Data");
        EXPECT_TRUE(text.has_value());
        if (text) {
            EXPECT_TRUE(FromJsonText(*text, saved).ok);
        }
        return saved;
    }

    TestEngine app;
    std::unique_ptr<AreaWorld> world;
};

TEST_F(AreaSaveTest, AnAreaSavedWhileBuildingComesBackBuildingWithItsBlocksAndItsBuilderAtWork) {
    AreaWorld& w = Open();
    w.sites[0].facilities[0]->InitializeWorkSpots(3);
    w.sites[0].facilities[1]->InitializeWorkSpots(2);
    w.Manager(1).StartBuilding();
    w.quarry.facilities[0]->InitializeWorkSpots(2);
    w.builder->BuilderDelivered();
    w.data->SaveData();
    const PlayerData saved = Saved();
    ASSERT_EQ(saved.savedAreaData.size(), 3u);
    EXPECT_TRUE(saved.savedAreaData[0].isUnlocked);
    EXPECT_EQ(saved.savedAreaData[0].workersPerFacility, (std::vector<int>{3, 2}));
    EXPECT_TRUE(saved.savedAreaData[1].isBuilding);
    EXPECT_EQ(saved.savedAreaData[1].blocksDelivered, 12);
    EXPECT_TRUE(saved.savedAreaData[1].workersPerFacility.empty()) << "a locked area keeps no workers";
    EXPECT_FALSE(saved.savedAreaData[2].isBuilding);
    EXPECT_EQ(saved.savedBuilderData.workersPerFacility, (std::vector<int>{2}));

    AreaWorld& again = Reopen();
    AreaManager& target = again.Manager(1);
    EXPECT_TRUE(target.isBuilding);
    EXPECT_FALSE(target.isUnlocked);
    EXPECT_EQ(target.blocksDelivered, 12);
    EXPECT_TRUE(again.builder->isUnlocked);
    EXPECT_EQ(AreaBuilder::CurrentBuilder.Get().Get(), again.builder);
    EXPECT_TRUE(again.quarry.socket->ActiveSelf());
    EXPECT_EQ(again.Workers(again.quarry), (std::vector<int>{2}));
    EXPECT_TRUE(again.layers[0]->ActiveSelf());
    EXPECT_FALSE(again.layers[1]->ActiveSelf());
    EXPECT_EQ(again.Workers(again.sites[0]), (std::vector<int>{3, 2}));
    EXPECT_FALSE(again.Manager(2).isUnlocked || again.Manager(2).isBuilding);

    // It keeps building where it stopped.
    for (int i = 0; i < 4; ++i) again.builder->BuilderDelivered();
    EXPECT_TRUE(target.CanBeUnlocked());
    EXPECT_TRUE(again.coin->IsEnabled());
}

TEST_F(AreaSaveTest, ASaveRightAfterAnUnlockRecordsTheWorkersTheSceneGivesTheNewArea) {
    AreaWorld& w = Open();
    w.Manager(2).FullUnlock();
    // Going to the background saves at once, before the new facilities have played a frame.
    w.engine.SetFocus(false);
    const PlayerData saved = Saved();
    ASSERT_EQ(saved.savedAreaData.size(), 3u);
    EXPECT_TRUE(saved.savedAreaData[2].isUnlocked);
    EXPECT_EQ(saved.savedAreaData[2].workersPerFacility, (std::vector<int>{1, 1}));

    AreaWorld& again = Reopen();
    EXPECT_TRUE(again.Manager(2).isUnlocked);
    EXPECT_EQ(again.Workers(again.sites[2]), (std::vector<int>{1, 1}));
}

TEST_F(AreaSaveTest, ABadFieldOfAnAreaKeepsItsOtherFieldsAndTheFirstAreaIsAlwaysOpen) {
    StoreSave(R"({"savedAreaData": [
        {"isUnlocked": "yes", "blocksDelivered": 5, "workersPerFacility": [3, 2]},
        {"isUnlocked": true, "isBuilding": 7, "blocksDelivered": 12, "workersPerFacility": [2, "many"]},
        {"isUnlocked": false, "isBuilding": true, "blocksDelivered": "lots"}
    ]})");
    LogCapture log;
    AreaWorld& w = Open();
    EXPECT_TRUE(log.Contains("savedAreaData[0].isUnlocked"));
    EXPECT_TRUE(log.Contains("The save has area 'Area0' locked; it is unlocked"));
    AreaManager& first = w.Manager(0);
    EXPECT_TRUE(first.isUnlocked);
    EXPECT_EQ(first.blocksDelivered, 5);
    EXPECT_EQ(w.Workers(w.sites[0]), (std::vector<int>{3, 2}));
    EXPECT_TRUE(w.sites[0].socket->ActiveSelf());
    AreaManager& second = w.Manager(1);
    EXPECT_TRUE(second.isUnlocked);
    EXPECT_EQ(second.blocksDelivered, 12);
    EXPECT_EQ(w.Workers(w.sites[1]), (std::vector<int>{2, 0})) << "only the bad entry falls back";
    EXPECT_TRUE(w.Manager(2).isBuilding);
    EXPECT_EQ(w.Manager(2).blocksDelivered, 0);

    w.data->SaveData();
    const PlayerData saved = Saved();
    EXPECT_TRUE(saved.savedAreaData[0].isUnlocked);
    EXPECT_EQ(saved.savedAreaData[0].workersPerFacility, (std::vector<int>{3, 2}));
}

TEST_F(AreaSaveTest, ASceneWithFaultyAreasLogsEachByNameAndStillPlays) {
    LogCapture log;
    AreaWorld& w = *(world = std::make_unique<AreaWorld>(*app.engine, [](AreaWorld& scene) {
                         // The second area is listed again at the end, the third has no price and a fourth no
                         // facilities.
                         AreaManager& third = scene.Manager(2);
                         third.areaInfo = nullptr;
                         GameObject& empty = scene.Object("Empty");
                         AreaManager& bare = empty.AddComponent<AreaManager>();
                         bare.area = Ref<Area>(&empty.AddComponent<Area>());
                         GameObject& noArea = scene.Object("NoArea");
                         AreaManager& lone = noArea.AddComponent<AreaManager>();
                         scene.game->areaManagers.emplace_back(&bare);
                         scene.game->areaManagers.emplace_back(&lone);
                         scene.game->areaManagers.emplace_back(&scene.Manager(1));
                     }));
    EXPECT_TRUE(log.Contains("Area 'Area1' is listed twice in the areas; its first place is kept"));
    EXPECT_TRUE(log.Contains("Area 'Area2' has no price; it costs what the area before it costs"));
    ASSERT_EQ(w.game->areaManagers.size(), 5u);
    EXPECT_EQ(w.Manager(1).Index(), 1);
    EXPECT_EQ(w.Manager(2).areaInfo, w.Manager(1).areaInfo);
    ASSERT_NE(w.Manager(2).areaInfo, nullptr);
    EXPECT_FLOAT_EQ(w.Manager(2).areaInfo->price, 100.0f);

    for (int i = 1; i < 5; ++i) w.game->areaManagers[static_cast<std::size_t>(i)]->FullUnlock();
    for (int i = 0; i < 5; ++i) w.Frame();
    EXPECT_EQ(w.game->GetUnlockedAreaAmount(), 5);
    EXPECT_TRUE(w.game->areaManagers[3]->area->IsComplete()) << "an area without facilities is complete";
    w.game->areaManagers[4]->CheckAreaCompletion();
    w.data->SaveData();
    const PlayerData saved = Saved();
    ASSERT_EQ(saved.savedAreaData.size(), 5u);
    EXPECT_TRUE(saved.savedAreaData[4].isUnlocked);
    EXPECT_TRUE(saved.savedAreaData[3].workersPerFacility.empty());
}

}  // namespace
}  // namespace nw
