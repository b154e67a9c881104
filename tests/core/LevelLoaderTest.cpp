/*
 * Runs a level loader in a real engine with the project's assets: waking it loads the level stored
 * under Current_Level, and it must survive that scene change. Types, build scenes and the stored
 * index are set before the loader is added, because its waking depends on them.
 */
#include "core/LevelLoader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/GameTypes.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/LogCapture.h"
#include "platform/Scene.h"

namespace nw {
namespace {

TEST(LevelLoaderTest, WakingLoadsTheSavedLevelAndTheLoaderOutlivesIt) {
    Engine::Options options;
    options.assetDirectory = std::filesystem::path(NW_SOURCE_DIR) / "assets";
    Engine engine(std::move(options));
    RegisterGameTypes(engine.Types());
    engine.SetBuildScenes({"Game", "BuildScene"});
    engine.Store().SetInt("Current_Level", 0);

    LevelLoader& loader = engine.CreateGameObject("Loader").AddComponent<LevelLoader>();
    // The load shows its result after a frame, so each request is followed by one.
    engine.Frame(1.0f / 60.0f);
    const Scene* game = engine.GetSceneByName("Game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(&engine.ActiveScene(), game);
    EXPECT_EQ(LevelLoader::Instance(), &loader) << "it survives the load it made";
    EXPECT_EQ(loader.currentLevel, 0);

    LogCapture log;
    loader.LoadLevelByName("Nowhere");
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(loader.currentLevel, -1) << "no loaded scene has that name";
    EXPECT_TRUE(log.Contains("Nowhere"));
    EXPECT_EQ(LevelLoader::Instance(), &loader);
}

}  // namespace
}  // namespace nw
