#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DefaultScene.h"
#include "areas/Area.h"
#include "areas/AreaManager.h"
#include "core/BoostManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "core/PrestigeSystem.h"
#include "core/base/ConsumableManager.h"
#include "platform/Animator.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/JsonRecord.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/Rigidbody.h"
#include "production/Facility.h"
#include "production/Line.h"
#include "production/Point.h"
#include "production/Waypoints.h"
#include "production/WorkSpot.h"
#include "production/Worker.h"
#include "progression/PerksManager.h"
#include "tutorial/TutorialStepName.h"
#include "ui/CanvasManager.h"

namespace nw {
namespace {

constexpr float kStep = 0.02f;

// A facility whose cycle length the benchmark sets.
class BenchFacility : public Facility {
public:
    void SetBaseWorkTime(float seconds) { baseWorkTime = seconds; }
};

// A ring of facilities, each of whose spots' workers carry to the next facility's line, built in code
// as the scene loader would build it, with the managers every game scene has (a missing manager is
// looked for again on every use). Half the spots are handed a job at the start; jobs then go round
// for ever. With fewer jobs than workers the ring cannot jam: a jam needs every worker holding one.
struct ProductionRing {
    static constexpr int kSpotsPerFacility = 10;
    static constexpr int kLinePoints = kSpotsPerFacility + 1;  // longer than its feeders

    Engine engine;
    Scene& scene;
    std::vector<GameObject*> built;
    std::vector<BenchFacility*> facilities;
    std::vector<Worker*> workers;

    const int facilityCount;

    ProductionRing(bool withAnimators, int workerCount)
        : scene(engine.CreateScene("Ring", 0)), facilityCount(std::max(1, workerCount / kSpotsPerFacility)) {
        SetStderrLogging(false);
        engine.SetActiveScene(scene);
        engine.Time().fixedDeltaTime = kStep;
        GameObject& managers = Object("Managers", Vector3(0.0f));
        managers.AddComponent<ConsumableManager>();
        managers.AddComponent<PrestigeSystem>();
        managers.AddComponent<BoostManager>();
        managers.AddComponent<PerksManager>();
        managers.AddComponent<CanvasManager>();
        DataManager& data = managers.AddComponent<DataManager>();
        data.gameManager = Ref<GameManager>(&managers.AddComponent<GameManager>());
        // Adjacent facilities 12 units apart on a circle.
        const float radius = 12.0f * static_cast<float>(facilityCount) / (2.0f * 3.14159265f);
        std::vector<Line*> lines;
        for (int f = 0; f < facilityCount; ++f) {
            const float angle =
                2.0f * 3.14159265f * static_cast<float>(f) / static_cast<float>(facilityCount);
            const Vector3 origin(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
            BenchFacility& facility = Object("F" + std::to_string(f), origin).AddComponent<BenchFacility>();
            facility.baseMovementSpeed = 2.0f;
            facility.SetBaseWorkTime(1.0f);
            std::vector<Vector3> linePoints;
            for (int p = 0; p < kLinePoints; ++p) {
                linePoints.push_back(
                    origin + Vector3(-2.0f, 0.0f, -1.0f - 0.9f * static_cast<float>(kLinePoints - 1 - p)));
            }
            Line& line = MakePath<Line>("F" + std::to_string(f) + "Line", linePoints, -1);
            facility.deliverLine = Ref<Line>(&line);
            lines.push_back(&line);
            for (int s = 0; s < kSpotsPerFacility; ++s) {
                const Vector3 home = origin + Vector3(static_cast<float>(s), 0.0f, 0.0f);
                const std::string name = "F" + std::to_string(f) + "S" + std::to_string(s);
                WorkSpot& spot = Object(name, home).AddComponent<WorkSpot>();
                GameObject& body = Object(name + "Worker", home);
                Worker& worker = body.AddComponent<Worker>();
                worker.body = Ref<Rigidbody>(&body.AddComponent<Rigidbody>());
                if (withAnimators) worker.anim = Ref<Animator>(&body.AddComponent<Animator>());
                spot.worker = Ref<Worker>(&worker);
                spot.deliveryPath = Ref<Waypoints>(
                    &MakePath<Waypoints>(name + "Delivery", {home + Vector3(0.0f, 0.0f, -0.6f)}, 0));
                spot.returnPath = Ref<Waypoints>(&MakePath<Waypoints>(name + "Return", {home}, -1));
                facility.workSpots.emplace_back(&spot);
                workers.push_back(&worker);
            }
            facilities.push_back(&facility);
        }
        for (int f = 0; f < facilityCount; ++f) {
            BenchFacility& facility = *facilities[static_cast<std::size_t>(f)];
            BenchFacility& next = *facilities[static_cast<std::size_t>((f + 1) % facilityCount)];
            facility.deliverFacility = Ref<Facility>(&next);
            const Vector3 entry = lines[static_cast<std::size_t>((f + 1) % facilityCount)]
                                      ->PointAt(0)
                                      ->GetTransform()
                                      .Position();
            for (const Ref<WorkSpot>& spot : facility.workSpots) {
                const Vector3 home = spot->GetTransform().Position();
                spot->workerPath = Ref<Waypoints>(
                    &MakePath<Waypoints>(spot->GetGameObject().name + "Out", {home, entry}, -1));
            }
        }
        engine.Awaken(built);
        built.clear();
        engine.Frame(0.0f);
        for (BenchFacility* facility : facilities) {
            for (int s = 0; s < kSpotsPerFacility; s += 2)
                facility->workSpots[static_cast<std::size_t>(s)]->Receive(nullptr);
        }
    }

    GameObject& Object(const std::string& name, Vector3 position, GameObject* parent = nullptr) {
        GameObject& object =
            engine.CreateDormant(scene, name, parent != nullptr ? &parent->GetTransform() : nullptr);
        object.GetTransform().SetPosition(position);
        built.push_back(&object);
        return object;
    }

    // `deliveryAt` marks that point as the Delivery point; -1 marks none.
    template <class P>
    P& MakePath(const std::string& name, const std::vector<Vector3>& positions, int deliveryAt) {
        GameObject& root = Object(name, positions.front());
        P& path = root.template AddComponent<P>();
        for (std::size_t i = 0; i < positions.size(); ++i) {
            Point& point = Object(name + "P" + std::to_string(i), positions[i], &root).AddComponent<Point>();
            if (static_cast<int>(i) == deliveryAt) point.pointType = Point::PointType::Delivery;
            path.points.emplace_back(&point);
        }
        return path;
    }

    int CountIn(std::initializer_list<Worker::WorkerState> states) const {
        int count = 0;
        for (const Worker* worker : workers) {
            for (Worker::WorkerState state : states) count += worker->CurrentState() == state ? 1 : 0;
        }
        return count;
    }
};

// One frame holding exactly one fixed step of the ring: `workers` workers, a tenth as many facilities
// and lines. Warmed up for 60 s of game time first, so the jobs are spread round the ring.
void BM_ProductionStep(benchmark::State& state) {
    ProductionRing ring(state.range(0) != 0, static_cast<int>(state.range(1)));
    for (int i = 0; i < 3000; ++i) ring.engine.Frame(kStep);
    using S = Worker::WorkerState;
    const int walking =
        ring.CountIn({S::WalkingToFacility, S::WalkingLine, S::DeliverToSpot, S::ReturnToWorkSpot});
    const int queued = ring.CountIn({S::IdleLine});
    const double fixedBefore = ring.engine.Time().fixedTime;
    for (auto _ : state) ring.engine.Frame(kStep);
    const double steps = (ring.engine.Time().fixedTime - fixedBefore) / kStep;
    if (std::abs(steps - static_cast<double>(state.iterations())) > 0.5) {
        state.SkipWithError("a frame did not run exactly one fixed step");
    }
    if (walking + queued < static_cast<int>(ring.workers.size()) / 4)
        state.SkipWithError("the ring stopped moving");
    state.counters["walking"] = walking;
    state.counters["queued"] = queued;
    // The step's cost per worker: flat when nothing in the step grows faster than the world.
    state.counters["per_worker"] =
        benchmark::Counter(static_cast<double>(ring.workers.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProductionStep)
    ->ArgNames({"animators", "workers"})
    ->ArgsProduct({{0, 1}, {100, 1000, 10000}})
    ->Unit(benchmark::kMicrosecond);

// 600 s of game time in 1/60 s frames from a fresh load of the world `makeStore` saves.
// "game_x" is game seconds simulated per wall second.
template <class MakeStore>
void FastForward(benchmark::State& state, MakeStore makeStore) {
    constexpr double kGameSeconds = 600.0;
    SetStderrLogging(false);
    std::size_t workers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Engine> engine = LoadDefaultScene(makeStore());
        if (!engine) {
            state.SkipWithError("the default scene did not load");
            break;
        }
        workers = engine->FindObjectsOfType<Worker>().size();
        state.ResumeTiming();
        engine->RunFor(kGameSeconds, 1.0f / 60.0f);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["game_x"] = benchmark::Counter(kGameSeconds * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
    state.counters["workers"] = static_cast<double>(workers);
}

// Headless fast-forward of the default scene as a new player starts it.
void BM_DefaultSceneFastForward(benchmark::State& state) {
    FastForward(state, [] { return std::unique_ptr<KeyValueStore>(); });
}
BENCHMARK(BM_DefaultSceneFastForward)->Unit(benchmark::kMillisecond)->UseRealTime();

// The save of a player who has unlocked every area of the default scene and bought every work spot,
// with the tutorial behind them.
std::string FullestWorldSave() {
    auto engine = LoadDefaultScene();
    if (!engine) return {};
    PlayerData record;
    if (const GameManager* game = engine->FindObjectOfType<GameManager>()) {
        for (const Ref<AreaManager>& manager : game->areaManagers) {
            AreaData area;
            area.isUnlocked = true;
            if (manager && manager->area) {
                for (const Ref<Facility>& facility : manager->area->facilities)
                    area.workersPerFacility.push_back(facility ? static_cast<int>(facility->workSpots.size())
                                                               : 0);
            }
            record.savedAreaData.push_back(std::move(area));
        }
    }
    for (std::string_view step : EnumNames<TutorialStepName>::names) {
        if (step != "None") record.completedTutorials.emplace_back(step);
    }
    return ToJsonText(record);
}

// Headless fast-forward of the fullest world that can be made today: every area unlocked and every
// spot bought, loaded from a save.
void BM_FullestWorldFastForward(benchmark::State& state) {
    SetStderrLogging(false);
    const std::string save = FullestWorldSave();
    if (save.empty()) {
        state.SkipWithError("the default scene did not load");
        return;
    }
    FastForward(state, [&save] {
        auto store = std::make_unique<MemoryKeyValueStore>();
        store->SetString(DataManager::Save_Key, save);
        store->Flush();
        return std::unique_ptr<KeyValueStore>(std::move(store));
    });
}
BENCHMARK(BM_FullestWorldFastForward)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame holding one fixed step of a world that has played a minute, over and over: the world's
// cost per step. "game_x" is the game seconds per wall second of a headless run in such frames.
template <class MakeStore>
void OneWorldStep(benchmark::State& state, MakeStore makeStore) {
    SetStderrLogging(false);
    std::unique_ptr<Engine> engine = LoadDefaultScene(makeStore());
    if (!engine) {
        state.SkipWithError("the default scene did not load");
        return;
    }
    engine->RunFor(60.0, 1.0f / 60.0f);
    const float step = engine->Time().fixedDeltaTime;
    for (auto _ : state) engine->Frame(step);
    state.counters["game_x"] =
        benchmark::Counter(step * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["workers"] = static_cast<double>(engine->FindObjectsOfType<Worker>().size());
}

// The first area as a new player starts it.
void BM_DefaultSceneStep(benchmark::State& state) {
    OneWorldStep(state, [] { return std::unique_ptr<KeyValueStore>(); });
}
BENCHMARK(BM_DefaultSceneStep)->Unit(benchmark::kMicrosecond);

// Every area unlocked and every spot bought.
void BM_FullestWorldStep(benchmark::State& state) {
    const std::string save = FullestWorldSave();
    if (save.empty()) {
        state.SkipWithError("the default scene did not load");
        return;
    }
    OneWorldStep(state, [&save] {
        auto store = std::make_unique<MemoryKeyValueStore>();
        store->SetString(DataManager::Save_Key, save);
        store->Flush();
        return std::unique_ptr<KeyValueStore>(std::move(store));
    });
}
BENCHMARK(BM_FullestWorldStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nw
