#include <benchmark/benchmark.h>

#include "build_scene/BuildSceneWorld.h"

namespace nw {
namespace {

/// Opening the build scene with 100 stored pieces: the manager's set-up, the grid from its template,
/// one piece per stored block, and the first frame in which every piece falls onto the ground.
/// Goal: at most 30 ms.
void BM_OpenBuildSceneWith100Pieces(benchmark::State& state) {
    const test::BuildRecord record = test::BuildRecord::Blocks({40, 30, 20, 10, 0});
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<test::BuildSceneWorld>(record, false);
        state.ResumeTiming();
        world->Open();
        world->Frame();
        benchmark::DoNotOptimize(world->build->piecesInScene.data());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenBuildSceneWith100Pieces)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nw
