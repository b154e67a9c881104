#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"

// The engine's fixed-step pass over 10,000 components against a flat loop over a std::vector with the
// same body, side by side in one run: the cost of dispatch, with the work held equal.
namespace nw {
namespace {

constexpr float kStep = 0.02f;
constexpr int kComponents = 10000;

// The barrier keeps the empty body from being optimised into nothing.
struct EmptyBody {
    void Step() { benchmark::ClobberMemory(); }
};

struct MovingBody {
    Vector3 position{0.0f};
    Vector3 velocity{1.0f, 2.0f, 3.0f};
    void Step() { position += velocity * kStep; }
};

class EmptyStep : public Component {
    NW_COMPONENT(EmptyStep)
public:
    void FixedUpdate() override { body.Step(); }
    EmptyBody body;
};

class MovingStep : public Component {
    NW_COMPONENT(MovingStep)
public:
    void FixedUpdate() override { body.Step(); }
    MovingBody body;
};

// One object per component, as scenes are built; a first frame starts them all.
template <class C>
void AddComponents(Engine& engine) {
    for (int i = 0; i < kComponents; ++i) engine.CreateGameObject("C" + std::to_string(i)).AddComponent<C>();
    engine.Time().fixedDeltaTime = kStep;
    engine.Frame(kStep);
}

void SetPerComponent(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kComponents);
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The fixed-step pass through Engine::Frame: each iteration times a frame with one step and a frame
// without, and counts only the difference.
template <class C>
void BM_EngineFixedStepPass(benchmark::State& state) {
    Engine engine;
    AddComponents<C>(engine);
    using Clock = std::chrono::steady_clock;
    const double fixedBefore = engine.Time().fixedTime;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.Frame(kStep);
        const auto t1 = Clock::now();
        engine.Frame(0.0f);
        const auto t2 = Clock::now();
        const double withStep = std::chrono::duration<double>(t1 - t0).count();
        const double without = std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(withStep > without ? withStep - without : 0.0);
    }
    const double steps = (engine.Time().fixedTime - fixedBefore) / kStep;
    if (steps < static_cast<double>(state.iterations()) - 0.5 ||
        steps > static_cast<double>(state.iterations()) + 0.5) {
        state.SkipWithError("a frame did not run exactly one fixed step");
    }
    SetPerComponent(state);
}
BENCHMARK(BM_EngineFixedStepPass<EmptyStep>)->Name("BM_EngineFixedStepPass/empty")->UseManualTime();
BENCHMARK(BM_EngineFixedStepPass<MovingStep>)->Name("BM_EngineFixedStepPass/moving")->UseManualTime();

// The same bodies, stored by value in one vector and stepped in a plain loop.
template <class B>
void BM_FlatLoop(benchmark::State& state) {
    std::vector<B> bodies(kComponents);
    for (auto _ : state) {
        for (B& body : bodies) body.Step();
        benchmark::DoNotOptimize(bodies.data());
        benchmark::ClobberMemory();
    }
    SetPerComponent(state);
}
BENCHMARK(BM_FlatLoop<EmptyBody>)->Name("BM_FlatLoop/empty");
BENCHMARK(BM_FlatLoop<MovingBody>)->Name("BM_FlatLoop/moving");

}  // namespace
}  // namespace nw
