#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace nw {
namespace {

constexpr float kStep = 0.02f;

// Overrides all three per-frame hooks so the engine really dispatches to each. The fixed step holds
// only a compiler barrier; the update and late update count their calls, a store into the component
// as real ones make, and let the benchmarks check that every component ran each of them once a frame.
class FrameHooks : public Component {
    NW_COMPONENT(FrameHooks)
public:
    long long updates = 0;
    long long lateUpdates = 0;
    void FixedUpdate() override { benchmark::ClobberMemory(); }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
};

// One object per component, as scenes are built; started by a first frame so every later frame only
// runs the hooks.
std::vector<FrameHooks*> AddComponents(Engine& engine, int count) {
    std::vector<FrameHooks*> all;
    for (int i = 0; i < count; ++i)
        all.push_back(&engine.CreateGameObject("C" + std::to_string(i)).AddComponent<FrameHooks>());
    engine.Time().fixedDeltaTime = kStep;
    engine.Frame(kStep);
    return all;
}

/// Update and late-update calls so far, over all components.
long long PerFrameCalls(const std::vector<FrameHooks*>& all) {
    long long calls = 0;
    for (const FrameHooks* c : all) calls += c->updates + c->lateUpdates;
    return calls;
}

void CheckPerFrameCalls(benchmark::State& state, const std::vector<FrameHooks*>& all, long long before) {
    const long long expected =
        2 * static_cast<long long>(state.iterations()) * static_cast<long long>(all.size());
    if (PerFrameCalls(all) - before != expected)
        state.SkipWithError("a frame did not run every update and late update once");
}

void SetPerComponent(benchmark::State& state, int count) {
    if (count > 0) {
        state.SetItemsProcessed(state.iterations() * count);
        state.counters["per_component"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * count,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
}

// A whole frame holding exactly one fixed step, with the update and late-update passes.
void BM_FrameWithOneFixedStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    const std::vector<FrameHooks*> all = AddComponents(engine, count);
    const double fixedBefore = engine.Time().fixedTime;
    const long long callsBefore = PerFrameCalls(all);
    for (auto _ : state) engine.Frame(kStep);
    CheckPerFrameCalls(state, all, callsBefore);
    const double steps = (engine.Time().fixedTime - fixedBefore) / kStep;
    if (steps < static_cast<double>(state.iterations()) - 0.5 ||
        steps > static_cast<double>(state.iterations()) + 0.5) {
        state.SkipWithError("a frame did not run exactly one fixed step");
    }
    SetPerComponent(state, count);
}
BENCHMARK(BM_FrameWithOneFixedStep)->Arg(0)->Arg(10000);

// The same frame with no fixed step: the update and late-update passes. Subtracted from the one above,
// it leaves the fixed-step pass.
void BM_FrameWithoutFixedStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    const std::vector<FrameHooks*> all = AddComponents(engine, count);
    const double fixedBefore = engine.Time().fixedTime;
    const long long callsBefore = PerFrameCalls(all);
    for (auto _ : state) engine.Frame(0.0f);
    CheckPerFrameCalls(state, all, callsBefore);
    if (engine.Time().fixedTime != fixedBefore) state.SkipWithError("a frame ran a fixed step");
    SetPerComponent(state, count);
}
BENCHMARK(BM_FrameWithoutFixedStep)->Arg(0)->Arg(10000);

// The fixed-step pass alone, still through Engine::Frame: each iteration times a frame with one step
// and a frame without, and counts only the difference.
void BM_FixedStepPass(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    AddComponents(engine, count);
    using Clock = std::chrono::steady_clock;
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
    SetPerComponent(state, count);
}
BENCHMARK(BM_FixedStepPass)->Arg(10000)->UseManualTime();

}  // namespace
}  // namespace nw
