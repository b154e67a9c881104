#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "FrameRenderer.h"
#include "SdlHandles.h"
#include "core/GameTypes.h"
#include "platform/Debug.h"
#include "platform/Engine.h"

namespace nw {
namespace {

std::filesystem::path AssetDirectory() {
    if (const char* env = std::getenv("NILEWORK_ASSETS"); env != nullptr && *env != '\0') return env;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

// One frame of the default scene at 540 x 960 in the software path, as the window plays it: the game's
// frame, then drawing the scene and the interface. "logic_share" is the game's part of the frame.
void BM_DefaultSceneFrame(benchmark::State& state) {
    SetStderrLogging(false);
    SdlRuntime sdl(0);
    Engine::Options options;
    options.assetDirectory = AssetDirectory();
    Engine engine(std::move(options));
    RegisterGameTypes(engine.Types());
    engine.SetBuildScenes({"Game", "BuildScene"});
    if (!sdl.Ok() || !engine.LoadScene(0)) {
        state.SkipWithError("the default scene did not load");
        return;
    }
    engine.RunFor(30.0);  // the chain is busy by then
    OffscreenFrame frame(540, 960);
    double logicSeconds = 0.0;
    double frameSeconds = 0.0;
    FrameStats stats;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.Frame(1.0f / 60.0f);
        const auto drawn = std::chrono::steady_clock::now();
        stats = frame.Render(engine);
        const auto end = std::chrono::steady_clock::now();
        logicSeconds += std::chrono::duration<double>(drawn - start).count();
        frameSeconds += std::chrono::duration<double>(end - start).count();
    }
    state.counters["logic_share"] = frameSeconds > 0.0 ? logicSeconds / frameSeconds : 0.0;
    state.counters["triangles"] = stats.sceneTriangles;
    state.counters["ui_items"] = stats.uiItems;
}
BENCHMARK(BM_DefaultSceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nw
