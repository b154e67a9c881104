#include <benchmark/benchmark.h>

#include <string>

#include "core/base/ConsumableManager.h"
#include "platform/Engine.h"
#include "production/FloorManager.h"

namespace nw {
namespace {

class Scenery : public Component {
    NW_COMPONENT(Scenery)
};

// A scene with one currency manager and `objects` other objects: a look-up that searched the scene
// would grow with them.
void BuildScene(Engine& engine, int objects) {
    engine.CreateGameObject("Managers").AddComponent<ConsumableManager>();
    for (int i = 0; i < objects; ++i)
        engine.CreateGameObject("S" + std::to_string(i)).AddComponent<Scenery>();
    engine.Frame(0.02f);
}

// A manager that is in the scene.
void BM_InstanceHit(benchmark::State& state) {
    Engine engine;
    BuildScene(engine, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ConsumableManager::Instance());
    if (ConsumableManager::Instance() == nullptr) state.SkipWithError("the manager was not found");
}
BENCHMARK(BM_InstanceHit)->Arg(0)->Arg(10000);

// A manager that is not in the scene, as the floor manager is not in the default one.
void BM_InstanceMiss(benchmark::State& state) {
    Engine engine;
    BuildScene(engine, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(FloorManager::Instance());
    if (FloorManager::Instance() != nullptr) state.SkipWithError("an absent manager was found");
}
BENCHMARK(BM_InstanceMiss)->Arg(0)->Arg(10000);

}  // namespace
}  // namespace nw
