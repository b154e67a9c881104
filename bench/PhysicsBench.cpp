#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"

namespace nw {
namespace {

constexpr float kStep = 0.02f;

// Workers on a 40-wide grid 1.5 apart, walking; static trigger zones (facilities) spread over the
// same ground so that some walkers are always inside one.
std::vector<Rigidbody*> BuildScene(Engine& engine, int walkers, bool withColliders) {
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < walkers; ++i) {
        GameObject& object = engine.CreateGameObject("Walker" + std::to_string(i));
        object.GetTransform().SetPosition(
            Vector3(static_cast<float>(i % 40) * 1.5f, 0.0f, static_cast<float>(i / 40) * 1.5f));
        auto& body = object.AddComponent<Rigidbody>();
        body.velocity = Vector3(i % 2 == 0 ? 1.0f : -1.0f, 0.0f, 0.5f);
        bodies.push_back(&body);
        if (withColliders) {
            auto& capsule = object.AddComponent<CapsuleCollider>();
            capsule.radius = 0.3f;
            capsule.height = 1.8f;
        }
    }
    for (int i = 0; i < 50; ++i) {
        GameObject& zone = engine.CreateGameObject("Zone" + std::to_string(i));
        zone.GetTransform().SetPosition(
            Vector3(static_cast<float>(i % 10) * 6.0f, 0.0f, static_cast<float>(i / 10) * 8.0f));
        auto& box = zone.AddComponent<BoxCollider>();
        box.size = Vector3(3.0f, 2.0f, 3.0f);
        box.isTrigger = true;
    }
    return bodies;
}

// One physics step: moving the bodies, then trigger detection over every collider.
void BM_PhysicsStep(benchmark::State& state) {
    const int walkers = static_cast<int>(state.range(0));
    const bool withColliders = state.range(1) != 0;
    Engine engine;
    std::vector<Rigidbody*> bodies = BuildScene(engine, walkers, withColliders);
    Physics& physics = engine.System<Physics>();
    long steps = 0;
    for (auto _ : state) {
        physics.Simulate(kStep);
        // Walk back and forth so that the scene keeps its density and its trigger traffic.
        if (++steps % 250 == 0) {
            for (Rigidbody* body : bodies) body->velocity = -body->velocity;
        }
    }
    state.SetItemsProcessed(state.iterations() * walkers);
}
BENCHMARK(BM_PhysicsStep)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMicrosecond);

// A tap's ray cast against every collider of the same scene.
void BM_PhysicsRaycast(benchmark::State& state) {
    Engine engine;
    BuildScene(engine, static_cast<int>(state.range(0)), true);
    Physics& physics = engine.System<Physics>();
    const Ray ray(Vector3(30, 20, -20), Vector3(0, -1, 1));
    for (auto _ : state) {
        RaycastHit hit;
        benchmark::DoNotOptimize(physics.Raycast(ray, hit));
    }
}
BENCHMARK(BM_PhysicsRaycast)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nw
