#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "DefaultScene.h"
#include "FrameRenderer.h"
#include "SdlHandles.h"
#include "build_scene/BuildLoader.h"
#include "build_scene/BuildManager.h"
#include "core/DataManager.h"
#include "core/GameTypes.h"
#include "platform/Debug.h"
#include "platform/Engine.h"

namespace nw {
namespace {

/// The default scene with the build scene open over it and the most blocks a player can hold lying in it.
std::unique_ptr<Engine> OpenBuildScene() {
    auto engine = LoadDefaultScene();
    if (engine == nullptr) return nullptr;
    engine->RunFor(5.0);
    DataManager* data = DataManager::Instance();
    BuildLoader* loader = BuildLoader::Instance();
    if (data == nullptr || loader == nullptr) return nullptr;
    data->Player_Data().blocksPerLevel = {4, 2, 2, 1, 1};
    loader->LoadBuildScene();
    engine->RunFor(1.0);
    if (BuildManager::Instance() == nullptr) return nullptr;
    return engine;
}

// One frame of the build scene at 540 x 960 in the software path, as the window plays it: the game's
// frame (the main scene keeps running underneath), then drawing. The goal is at most 4 ms.
void BM_BuildSceneFrame(benchmark::State& state) {
    SetStderrLogging(false);
    SdlRuntime sdl(0);
    std::unique_ptr<Engine> engine = sdl.Ok() ? OpenBuildScene() : nullptr;
    if (!engine) {
        state.SkipWithError("the build scene did not open");
        return;
    }
    OffscreenFrame frame(540, 960);
    double logicSeconds = 0.0;
    double frameSeconds = 0.0;
    FrameStats stats;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine->Frame(1.0f / 60.0f);
        const auto drawn = std::chrono::steady_clock::now();
        stats = frame.Render(*engine);
        const auto end = std::chrono::steady_clock::now();
        logicSeconds += std::chrono::duration<double>(drawn - start).count();
        frameSeconds += std::chrono::duration<double>(end - start).count();
    }
    state.counters["logic_share"] = frameSeconds > 0.0 ? logicSeconds / frameSeconds : 0.0;
    state.counters["triangles"] = stats.sceneTriangles;
    state.counters["ui_items"] = stats.uiItems;
}
BENCHMARK(BM_BuildSceneFrame)->Unit(benchmark::kMillisecond);

// Opening the shipped build scene over the default one with 100 stored pieces, as a tap on the site
// does: the additive load of BuildScene.json, its set-up and the first frame. The goal is at most 30 ms.
void BM_OpenShippedBuildSceneWith100Pieces(benchmark::State& state) {
    SetStderrLogging(false);
    std::unique_ptr<Engine> engine = LoadDefaultScene();
    BuildLoader* loader = engine != nullptr ? BuildLoader::Instance() : nullptr;
    if (loader == nullptr) {
        state.SkipWithError("the default scene did not load");
        return;
    }
    engine->RunFor(5.0);
    for (auto _ : state) {
        state.PauseTiming();
        DataManager::Instance()->Player_Data().blocksPerLevel = {40, 30, 20, 10, 0};
        state.ResumeTiming();
        loader->LoadBuildScene();
        while (BuildManager::Instance() == nullptr && loader->IsBuildSceneOpen()) engine->Frame(1.0f / 60.0f);
        engine->Frame(1.0f / 60.0f);
        state.PauseTiming();
        if (BuildManager::Instance() == nullptr) {
            state.SkipWithError("the build scene did not open");
            break;
        }
        loader->CloseBuildScene();
        for (int i = 0; i < 5 && BuildManager::Instance() != nullptr; ++i) engine->Frame(1.0f / 60.0f);
        if (BuildManager::Instance() != nullptr) {
            state.SkipWithError("the build scene did not close");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenShippedBuildSceneWith100Pieces)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nw
