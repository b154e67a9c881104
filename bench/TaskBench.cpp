/*
 * Measures what it costs the engine to resume tasks that wait for the next frame. Each task is an
 * endless loop that counts its resumptions on its owner, and one benchmark pass is one engine
 * frame. The counts taken around the timed loop have to differ by exactly one per task and frame,
 * or the run is reported as failed.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/Engine.h"

namespace nw {
namespace {

class TaskOwner : public Component {
    NW_COMPONENT(TaskOwner)
public:
    long long resumes = 0;

    Task EveryFrame() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }
};

// `tasks` tasks spread evenly over `owners` components, each awaiting the next frame in a loop.
void BM_ResumeNextFrameTasks(benchmark::State& state) {
    const int tasks = static_cast<int>(state.range(0));
    const int owners = static_cast<int>(state.range(1));
    Engine engine;
    std::vector<TaskOwner*> all;
    for (int i = 0; i < owners; ++i)
        all.push_back(&engine.CreateGameObject("O" + std::to_string(i)).AddComponent<TaskOwner>());
    for (int i = 0; i < tasks; ++i) {
        // Deals the tasks out in turn: 10000 tasks over 100 owners make 100 each.
        TaskOwner& owner = *all[static_cast<std::size_t>(i % owners)];
        owner.StartCoroutine(owner.EveryFrame());
    }
    engine.Frame(0.016f);  // starts the owners and settles the waiting lists at their full size
    if (engine.Tasks().RunningCount() != static_cast<std::size_t>(tasks))
        state.SkipWithError("tasks did not start");

    long long before = 0;
    for (const TaskOwner* owner : all) before += owner->resumes;
    for (auto _ : state) engine.Frame(0.016f);
    long long after = 0;
    for (const TaskOwner* owner : all) after += owner->resumes;
    if (after - before != static_cast<long long>(state.iterations()) * tasks) {
        state.SkipWithError("not every task resumed once per frame");
    }

    if (tasks > 0) {
        state.SetItemsProcessed(state.iterations() * tasks);
        // A rate inverted is time divided by resumptions, so this reads as seconds per task and
        // frame.
        state.counters["per_task"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * tasks,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
}
// The run without tasks shows the bare cost of a frame with 100 owners.
BENCHMARK(BM_ResumeNextFrameTasks)->ArgNames({"tasks", "owners"})->Args({0, 100})->Args({10000, 100});

}  // namespace
}  // namespace nw
