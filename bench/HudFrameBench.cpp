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
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/ScrollSnap.h"
#include "production/Facility.h"
#include "production/WorkSpot.h"
#include "progression/UpgradesManager.h"
#include "ui/TabManager.h"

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
// the badges and the spot buttons, as a player sees it; 2 with the tab bar up on a facility's page
// besides; 3 with that list held mid-scroll by a finger.
/// Holds a finger on the current tab's list half a page up from where it went down, so every frame
/// draws two facility screens cut by the list's clip.
void HoldListMidScroll(Engine& engine) {
    const TabManager* bar = TabManager::Instance();
    const ScrollSnap* list = bar != nullptr ? bar->currentScrollSnap() : nullptr;
    const RectTransform* rect =
        list != nullptr ? list->GetGameObject().GetComponent<RectTransform>() : nullptr;
    if (rect == nullptr) return;
    const ScreenQuad quad = rect->ScreenCorners();
    const Vector2 centre = (quad.corners[0] + quad.corners[2]) * 0.5f;
    const float half = (quad.corners[1].y - quad.corners[0].y) * 0.5f;
    Input& input = engine.System<Input>();
    input.PressTouch(0, centre - Vector2(0.0f, half * 0.5f));
    engine.Frame(1.0f / 60.0f);
    for (int i = 1; i <= 10; ++i) {
        input.MoveTouch(0, centre + Vector2(0.0f, half * (0.1f * static_cast<float>(i) - 0.5f)));
        engine.Frame(1.0f / 60.0f);
    }
}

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
    if (state.range(0) >= 2) OpenBusiestScreen(*engine);
    if (state.range(0) == 3) {
        engine->RunFor(0.5);  // the bar slides up
        HoldListMidScroll(*engine);
    }
    OffscreenFrame frame(540, 960);
    FrameStats stats;
    for (auto _ : state) {
        engine->Frame(1.0f / 60.0f);
        stats = frame.Render(*engine);
    }
    state.counters["ui_items"] = stats.uiItems;
    state.counters["triangles"] = stats.sceneTriangles;
}
BENCHMARK(BM_DefaultSceneFrameInterface)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nw
