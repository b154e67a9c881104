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
#include "production/Facility.h"
#include "production/WorkSpot.h"
#include "progression/UpgradesManager.h"

namespace nw {
namespace {

std::filesystem::path HudAssets() {
    if (const char* env = std::getenv("NILEWORK_ASSETS"); env != nullptr && *env != '\0') return env;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

/// Switches the interface off: the heads-up display, the upgrade canvas, the clocks and gain labels
/// over the spots, the badges and the spot buttons over the facilities.
void HideInterface(Engine& engine) {
    for (const char* root : {"Canvas", "UpgradesCanvas", "SaveWarning"}) {
        if (GameObject* canvas = engine.Find(root)) canvas->SetActive(false);
    }
    for (WorkSpot* spot : engine.FindObjectsOfType<WorkSpot>()) {
        for (const char* widget : {"WorkClock", "GainText"}) {
            if (Transform* child = spot->GetTransform().Find(widget)) child->GetGameObject().SetActive(false);
        }
    }
    for (Facility* facility : engine.FindObjectsOfType<Facility>()) {
        for (const char* widget : {"Badge", "AddSpotButton"}) {
            if (Transform* child = facility->GetTransform().Find(widget))
                child->GetGameObject().SetActive(false);
        }
    }
}

/// Opens the upgrade screen of the facility with the most spots, as a player does by tapping it.
void OpenBusiestScreen(Engine& engine) {
    const Facility* busiest = nullptr;
    for (const Facility* facility : engine.FindObjectsOfType<Facility>()) {
        if (facility->facilityUpgradesScreen.WasAssigned() &&
            (busiest == nullptr || facility->workSpots.size() > busiest->workSpots.size()))
            busiest = facility;
    }
    UpgradesManager* upgrades = UpgradesManager::Instance();
    if (busiest != nullptr && upgrades != nullptr) upgrades->OpenFacilityScreen(*busiest);
}

// One frame of the default scene at 540 x 960 in the software path, game and drawing, after 30 s of
// play: argument 0 without the interface; 1 with the heads-up display, the spots' clocks and gains,
// the badges and the spot buttons, as a player sees it; 2 with an upgrade screen open besides.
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
    if (state.range(0) == 2) OpenBusiestScreen(*engine);
    OffscreenFrame frame(540, 960);
    FrameStats stats;
    for (auto _ : state) {
        engine->Frame(1.0f / 60.0f);
        stats = frame.Render(*engine);
    }
    state.counters["ui_items"] = stats.uiItems;
    state.counters["triangles"] = stats.sceneTriangles;
}
BENCHMARK(BM_DefaultSceneFrameInterface)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nw
