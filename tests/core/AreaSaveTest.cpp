/*
 * Saves the state of the game's areas, restarts on the same store and checks what comes back,
 * including from damaged saves and from a faulty scene. The fixture's app keeps the store across
 * restarts, while the world of areas is built anew on each engine. A test changes a world, saves,
 * reads the stored text back as PlayerData, and may reopen and compare. Entry i of the saved areas
 * belongs to manager i, which is what links the two halves of each test. The last test does
 * without the fixture and loads its scene from disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "areas/fixtures/AreaWorld.h"
#include "core/GameTypes.h"
#include "platform/JsonRecord.h"
#include "platform/LogCapture.h"
#include "platform/MemoryKeyValueStore.h"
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
    // The world goes first, as it was built on the engine that the restart replaces. References
    // into the old world, such as the one Open returned, are dead after this call.
    AreaWorld& Reopen() {
        world.reset();
        app.Restart();
        return Open();
    }
    // To have an effect on a world this must come before Open, since the save is read while the
    // world is set up.
    void StoreSave(const std::string& text) {
        app.store->SetString("Save_Data", text);
        app.store->Flush();
    }
    // Uses EXPECT because ASSERT needs a function that returns void. With no stored text the
    // caller gets a default PlayerData, so tests check the number of areas before they index into
    // it.
    PlayerData Saved() const {
        PlayerData saved;
        const auto text = app.store->CommittedString("Save_Data");
        EXPECT_TRUE(text.has_value());
        if (text) {
            EXPECT_TRUE(FromJsonText(*text, saved).ok);
        }
        return saved;
    }

    // Declared before the world, so it is destroyed after it and the engine outlasts what was
    // built on it.
    TestEngine app;
    std::unique_ptr<AreaWorld> world;
};

TEST_F(AreaSaveTest, AnAreaSavedWhileBuildingComesBackBuildingWithItsBlocksAndItsBuilderAtWork) {
    AreaWorld& w = Open();
    // Different counts, 3 and 2, so that swapped or merged facilities would show up after loading.
    w.sites[0].facilities[0]->InitializeWorkSpots(3);
    w.sites[0].facilities[1]->InitializeWorkSpots(2);
    w.Manager(1).StartBuilding();
    w.quarry.facilities[0]->InitializeWorkSpots(2);
    // One delivery brings 12 blocks, the number expected in the save and again after the restart.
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
    // The current builder is static and so not tied to one world; after the restart it has to name
    // the new world's builder.
    EXPECT_EQ(AreaBuilder::CurrentBuilder.Get().Get(), again.builder);
    EXPECT_TRUE(again.quarry.socket->ActiveSelf());
    EXPECT_EQ(again.Workers(again.quarry), (std::vector<int>{2}));
    // Twelve blocks are enough to show the first layer of the pyramid but not the second.
    EXPECT_TRUE(again.layers[0]->ActiveSelf());
    EXPECT_FALSE(again.layers[1]->ActiveSelf());
    EXPECT_EQ(again.Workers(again.sites[0]), (std::vector<int>{3, 2}));
    EXPECT_FALSE(again.Manager(2).isUnlocked || again.Manager(2).isBuilding);

    // It keeps building where it stopped.
    for (int i = 0; i < 4; ++i) again.builder->BuilderDelivered();
    // Five deliveries in all, one of them from before the restart, complete the building. Had the
    // saved blocks been lost, the four made here would start from zero.
    EXPECT_TRUE(target.CanBeUnlocked());
    EXPECT_TRUE(again.coin->IsEnabled());
}

TEST_F(AreaSaveTest, ASaveRightAfterAnUnlockRecordsTheWorkersTheSceneGivesTheNewArea) {
    AreaWorld& w = Open();
    // No frame runs between the unlock and the save, so the counts of {1, 1} cannot come from the
    // facilities' first update.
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
    // Each entry mixes good and bad fields. In the first, "yes" is no boolean, so the area reads
    // as locked and is then opened for being the first, while its 5 blocks and its workers are
    // kept. In the third, "lots" turns into 0 blocks and the area is still building.
    StoreSave(R"({"savedAreaData": [
        {"isUnlocked": "yes", "blocksDelivered": 5, "workersPerFacility": [3, 2]},
        {"isUnlocked": true, "isBuilding": 7, "blocksDelivered": 12, "workersPerFacility": [2, "many"]},
        {"isUnlocked": false, "isBuilding": true, "blocksDelivered": "lots"}
    ]})");
    // Has to exist before Open, because the messages are written while the save is loaded.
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
    // The bad entry becomes 0 and is not dropped, so the counts keep their places and still match
    // the facilities by index.
    EXPECT_EQ(w.Workers(w.sites[1]), (std::vector<int>{2, 0})) << "only the bad entry falls back";
    EXPECT_TRUE(w.Manager(2).isBuilding);
    EXPECT_EQ(w.Manager(2).blocksDelivered, 0);

    // Saving again writes the repaired state, so the first area is stored as unlocked from now on.
    w.data->SaveData();
    const PlayerData saved = Saved();
    EXPECT_TRUE(saved.savedAreaData[0].isUnlocked);
    EXPECT_EQ(saved.savedAreaData[0].workersPerFacility, (std::vector<int>{3, 2}));
}

TEST_F(AreaSaveTest, AnUnpricedAreaWithNoPriceBeforeItIsFreeAndSaysSo) {
    LogCapture log;
    // Built without Open so that the hook can strip the prices before the world looks for them.
    // Area2 could take over a price from Area1, but that one has none either, so both end up free
    // with a null areaInfo.
    world = std::make_unique<AreaWorld>(*app.engine, [](AreaWorld& w) {
        for (int i = 1; i < AreaWorld::kAreas; ++i) w.Manager(i).areaInfo = nullptr;
    });
    EXPECT_TRUE(log.Contains("Area 'Area1' has no price and no area before it has one; it is free"));
    EXPECT_TRUE(log.Contains("Area 'Area2' has no price and no area before it has one; it is free"));
    EXPECT_EQ(world->Manager(2).areaInfo, nullptr);
}

// The areas of a scene file with a fault each: listed twice, without a price, with a negative count
// of blocks, without facilities, without an area at all.
TEST(FaultyAreaSceneTest, EachFaultIsLoggedByTheAreasNameWithASafeDefaultAndTheRestPlays) {
    Engine::Options options;
    options.assetDirectory = std::filesystem::path(NW_SOURCE_DIR) / "tests/areas/fixtures/faulty";
    options.store = std::make_unique<MemoryKeyValueStore>();
    Engine engine(std::move(options));
    // The types must be registered and the scene listed before the load, which creates components
    // by their type.
    RegisterGameTypes(engine.Types());
    engine.SetBuildScenes({"FaultyAreas"});
    LogCapture log;
    ASSERT_TRUE(engine.LoadScene("FaultyAreas"));
    EXPECT_TRUE(log.Contains("Area 'Priced' is listed twice in the areas; its first place is kept"));
    EXPECT_TRUE(log.Contains("Area 'Unpriced' has no price; it costs what the area before it costs"));
    EXPECT_TRUE(log.Contains("Area 'Priced': blocksNeeded -5 is negative; its pyramid counts as complete"));
    EXPECT_FALSE(log.Contains("'Start' has no price")) << "the first area is free";

    GameManager& game = *GameManager::Instance();
    // The second listing of 'Priced' is dropped, so four areas remain and the ones after it close
    // up: 'Unpriced' is at 2 and the area without an area object at 3.
    ASSERT_EQ(game.areaManagers.size(), 4u);
    AreaManager& priced = *game.areaManagers[1];
    AreaManager& unpriced = *game.areaManagers[2];
    AreaManager& bare = *game.areaManagers[3];
    EXPECT_EQ(priced.Index(), 1);
    EXPECT_EQ(priced.blocksNeeded, 0);
    ASSERT_NE(unpriced.areaInfo, nullptr);
    // Taken over from 'Priced', the area just before it.
    EXPECT_FLOAT_EQ(unpriced.areaInfo->price, 250.0f);
    EXPECT_TRUE(unpriced.area->IsComplete()) << "an area without facilities is complete";
    EXPECT_TRUE(game.areaManagers[0]->isUnlocked);

    // With the first area already open, these three make the four unlocked areas counted below.
    for (AreaManager* area : {&priced, &unpriced, &bare}) area->FullUnlock();
    // Called on the manager that has no area, where it has to return without touching one.
    bare.CheckAreaCompletion();
    for (int i = 0; i < 3; ++i) engine.Frame(0.02f);
    EXPECT_EQ(game.GetUnlockedAreaAmount(), 4);
    DataManager::Instance()->SaveData();
    PlayerData saved;
    ASSERT_TRUE(FromJsonText(engine.Store().GetString("Save_Data"), saved).ok);
    ASSERT_EQ(saved.savedAreaData.size(), 4u);
    EXPECT_TRUE(saved.savedAreaData[3].isUnlocked);
    // No facilities means no counts, although the area is unlocked; the first area still saves its
    // single worker, so one faulty neighbour does not spoil the rest.
    EXPECT_TRUE(saved.savedAreaData[2].workersPerFacility.empty());
    EXPECT_EQ(saved.savedAreaData[0].workersPerFacility, (std::vector<int>{1}));
}

}  // namespace
}  // namespace nw
