#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "FrameRenderer.h"
#include "SdlHandles.h"
#include "core/GameTypes.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "production/WorkSpot.h"

namespace nw {
namespace {

std::filesystem::path HudAssets() {
    if (const char* env = std::getenv("NILEWORK_ASSETS"); env != nullptr && *env != '\0') return env;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

/// Switches the interface off: the heads-up display and the clocks and gain labels over the spots.
void HideInterface(Engine& engine) {
    if (GameObject* canvas = engine.Find("Canvas")) canvas->SetActive(false);
    for (WorkSpot* spot : engine.FindObjectsOfType<WorkSpot>()) {
        for (const char* widget : {"WorkClock", "GainText"}) {
            if (Transform* child = spot->GetTransform().Find(widget)) child->GetGameObject().SetActive(false);
        }
    }
}

// One frame of the default scene at 540 x 960 in the software path, game and drawing, after 30 s of
// play: argument 0 without the interface, 1 with the heads-up display and the spots' clocks and gains.
void BM_DefaultSceneFrameInterface(benchmark::State& state) {
    SetStderrLogging(false);
    SdlRuntime sdl(0);
    Engine::Options options;
    options.assetDirectory = HudAssets();
    auto engine = std::make_unique<Engine>(std::move(options));
    RegisterGameTypes(engine->Types());
    engine->SetBuildScenes({"Game", "BuildScene"});
    if (!sdl.Ok() || !engine->LoadScene(0)) {
        state.SkipWithError("the default scene did not load");
        return;
    }
    engine->RunFor(30.0);
    if (state.range(0) == 0) HideInterface(*engine);
    OffscreenFrame frame(540, 960);
    FrameStats stats;
    for (auto _ : state) {
        engine->Frame(1.0f / 60.0f);
        stats = frame.Render(*engine);
    }
    state.counters["ui_items"] = stats.uiItems;
    state.counters["triangles"] = stats.sceneTriangles;
}
BENCHMARK(BM_DefaultSceneFrameInterface)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nw
