#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DefaultScene.h"
#include "FrameRenderer.h"
#include "SdlHandles.h"
#include "core/GameTypes.h"
#include "platform/Canvas.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"

namespace nw {
namespace {

/// The default scene loaded headless and played until its chain is busy.
std::unique_ptr<Engine> BusyDefaultScene() {
    auto engine = LoadDefaultScene();
    if (engine != nullptr) engine->RunFor(30.0);
    return engine;
}

/// A heads-up display's worth of interface: `labels` labels over bars, their numbers changing every
/// frame (the worst case for the text cache).
std::vector<TextLabel*> AddCounters(Engine& engine, int labels) {
    GameObject& canvasObject = engine.CreateGameObject("Hud");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>();
    std::vector<TextLabel*> counters;
    for (int i = 0; i < labels; ++i) {
        GameObject& bar = engine.CreateGameObject("Bar", &canvasObject.GetTransform());
        RectTransform& rect = bar.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = Vector2(0.0f, 1.0f);
        rect.anchoredPosition =
            Vector2(140.0f + 260.0f * static_cast<float>(i % 2), -40.0f - 44.0f * static_cast<float>(i / 2));
        rect.sizeDelta = Vector2(240.0f, 38.0f);
        Image& back = bar.AddComponent<Image>();
        back.color = Color{0.1f, 0.1f, 0.1f, 0.6f};
        GameObject& text = engine.CreateGameObject("Count", &bar.GetTransform());
        RectTransform& textRect = text.AddComponent<RectTransform>();
        textRect.sizeDelta = Vector2(240.0f, 38.0f);
        TextLabel& label = text.AddComponent<TextLabel>();
        label.fontSize = 28.0f;
        counters.push_back(&label);
    }
    return counters;
}

// One frame of the default scene at 540 x 960 in the software path, as the window plays it: the game's
// frame, then drawing the scene and the interface. "logic_share" is the game's part of the frame.
// The first argument adds that many interface labels over bars.
void BM_DefaultSceneFrame(benchmark::State& state) {
    SetStderrLogging(false);
    SdlRuntime sdl(0);
    std::unique_ptr<Engine> engine = sdl.Ok() ? BusyDefaultScene() : nullptr;
    if (!engine) {
        state.SkipWithError("the default scene did not load");
        return;
    }
    const std::vector<TextLabel*> counters = AddCounters(*engine, static_cast<int>(state.range(0)));
    OffscreenFrame frame(540, 960);
    double logicSeconds = 0.0;
    double frameSeconds = 0.0;
    long long tick = 0;
    FrameStats stats;
    for (auto _ : state) {
        ++tick;
        // With a second argument of 1 every number changes every frame; with 0 they stay.
        for (TextLabel* label : counters) {
            label->text =
                std::to_string(1000 + (state.range(1) != 0 ? tick : 0)) + " <color=#FFD040>coins</color>";
        }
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
BENCHMARK(BM_DefaultSceneFrame)->Args({0, 0})->Args({20, 0})->Args({20, 1})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nw
