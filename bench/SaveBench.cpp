/*
 * Measures what saving and loading the player's record costs, as a whole and in parts: into
 * SQLite, into memory, the JSON text alone in each direction, and opening the database. Each
 * benchmark first builds a SaveFixture, which opens a store, makes an engine on it and lets
 * SaveScene build and fill a scene whose final SaveData leaves the record in that store. The timed
 * loop then repeats a single operation, with all the setup outside it. CallTimes collects the
 * single calls of the whole save and the whole load and turns them into percentile counters.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/BoostManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/base/ConsumableManager.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/JsonRecord.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/SqliteKeyValueStore.h"
#include "production/WorkSpot.h"
#include "progression/MissionManager.h"
#include "progression/base/GlobalUpgrade.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

// These give 3 * 8 * 6 = 144 facility spots, with the 5 global ones beside them. They set the size
// of the scene behind the record, so times compare only between runs with the same numbers.
// BM_LoadData also expects kAreas saved areas back.
constexpr int kAreas = 3;
constexpr int kFacilitiesPerArea = 8;
constexpr int kSpotsPerFacility = 6;
constexpr int kMissions = 10;
constexpr int kGlobalUpgrades = 5;

// Adds nothing to WorkSpot, and serves both as a facility's spot and as a global upgrade's spot.
class BenchSpot : public WorkSpot {
    NW_COMPONENT(BenchSpot)
};

enum class StoreKind { Sqlite, Memory };

/// The main scene's managers built in code, with a mid-game record: every area open, every work spot
/// levelled, missions under way and the introduction done.
struct SaveScene {
    // Borrowed from the engine's scene, so it is good only while the engine lives.
    DataManager* data = nullptr;

    explicit SaveScene(Engine& engine) {
        Scene& scene = engine.CreateScene("Game", 0);
        engine.SetActiveScene(scene);
        // Objects are created dormant and gathered here, so that Awaken can start them together
        // once the references between them are filled in.
        std::vector<GameObject*> built;
        GameObject& managers = engine.CreateDormant(scene, "Managers", nullptr);
        built.push_back(&managers);
        data = &managers.AddComponent<DataManager>();
        ConsumableManager& money = managers.AddComponent<ConsumableManager>();
        GameManager& game = managers.AddComponent<GameManager>();
        BoostManager& boosts = managers.AddComponent<BoostManager>();
        MissionManager& missions = managers.AddComponent<MissionManager>();
        // The two managers refer to each other, so both have to exist before either link is set.
        data->gameManager = Ref<GameManager>(&game);
        game.data = Ref<DataManager>(data);
        game.targetResourceAmount = 1000;

        GameObject& globals = engine.CreateDormant(scene, "GlobalUpgrades", nullptr);
        built.push_back(&globals);
        GlobalUpgrade& globalUpgrade = globals.AddComponent<GlobalUpgrade>();
        game.globalUpgrade = Ref<GlobalUpgrade>(&globalUpgrade);
        std::vector<BenchSpot*> globalSpots;
        for (int g = 0; g < kGlobalUpgrades; ++g) {
            BenchSpot& spot = globals.AddComponent<BenchSpot>();
            globalUpgrade.globalUpgradesArray.emplace_back(&spot);
            globalSpots.push_back(&spot);
        }

        std::vector<AreaManager*> areas;
        // Facilities are kept per area because their worker counts follow their place in the area.
        // The spots go into one flat list, as their levels follow the overall position.
        std::vector<std::vector<Facility*>> facilities(kAreas);
        std::vector<BenchSpot*> spots;
        for (int a = 0; a < kAreas; ++a) {
            GameObject& areaObject = engine.CreateDormant(scene, "Area" + std::to_string(a), nullptr);
            built.push_back(&areaObject);
            AreaManager& manager = areaObject.AddComponent<AreaManager>();
            Area& area = areaObject.AddComponent<Area>();
            // Only this direction is wired by hand: AreaManager::Awake sets the link from the area
            // back to its manager.
            manager.area = Ref<Area>(&area);
            game.areaManagers.emplace_back(&manager);
            areas.push_back(&manager);
            for (int f = 0; f < kFacilitiesPerArea; ++f) {
                GameObject& facilityObject =
                    engine.CreateDormant(scene, "Facility" + std::to_string(f), &areaObject.GetTransform());
                built.push_back(&facilityObject);
                Facility& facility = facilityObject.AddComponent<Facility>();
                area.facilities.emplace_back(&facility);
                facilities[static_cast<std::size_t>(a)].push_back(&facility);
                for (int s = 0; s < kSpotsPerFacility; ++s) {
                    GameObject& spotObject = engine.CreateDormant(scene, "Spot" + std::to_string(s),
                                                                  &facilityObject.GetTransform());
                    built.push_back(&spotObject);
                    BenchSpot& spot = spotObject.AddComponent<BenchSpot>();
                    facility.workSpots.emplace_back(&spot);
                    spots.push_back(&spot);
                }
            }
        }
        // Has to come after the wiring, since Area::Awake numbers the facilities from its list and
        // AreaManager::Awake claims the area it was given.
        engine.Awaken(built);  // the data manager's load runs here: a first start, as the store is empty

        // The values go in after that first load, so it cannot replace them. The coin balance ends
        // in .25, which a double holds exactly, and BM_LoadData compares it without a tolerance.
        money.silverCoin.value = 48'213'977.25;
        money.goldBar.value = 1'375.0;
        money.diamond.value = 42.0;
        game.LoadPlayerStatus(18'450);
        boosts.currentActiveBoost = FlyingBoostData{2.0f, 73.5, 120.0};
        // Gives the levels 3, 10, 17, 24 and 31.
        for (std::size_t g = 0; g < globalSpots.size(); ++g)
            globalSpots[g]->Load(static_cast<int>(3 + 7 * g));
        // Spreads the levels over 1 to 250 in a fixed pattern: spot 0 gets 1, spot 1 gets 38, spot
        // 7 gets 1 + 259 % 250 = 10. As 37 and 250 share no factor, the 144 spots all get
        // different levels, the same ones in each run.
        for (std::size_t s = 0; s < spots.size(); ++s) spots[s]->Load(static_cast<int>(1 + (s * 37) % 250));
        for (int a = 0; a < kAreas; ++a) {
            AreaManager& manager = *areas[static_cast<std::size_t>(a)];
            manager.isUnlocked = true;
            manager.blocksDelivered = 120 * (a + 1);
            for (std::size_t f = 0; f < facilities[static_cast<std::size_t>(a)].size(); ++f) {
                // Facilities 0 to 7 get 1, 2, 3, 4, 5, 1, 2 and 3, never more than their six
                // spots.
                facilities[static_cast<std::size_t>(a)][f]->InitializeWorkSpots(static_cast<int>(1 + f % 5));
            }
        }
        MissionsInfo info;
        for (int m = 0; m < kMissions; ++m) {
            // The ids count from 1, the second value climbs from 0 to 3.15 in steps of 0.35, and
            // the flag is set for the first four missions.
            info.missionsInfosToSaves.push_back({m + 1, 0.35f * static_cast<float>(m), m < 4});
        }
        missions.Load(info);

        // Held by reference, so the writes below reach the live record that SaveData stores and
        // not a copy.
        PlayerData& record = data->Player_Data();
        record.currentLevel = 14;
        record.lastBuiltIndex = 3;
        record.blocksPerLevel = {2, 1, 0, 1, 0};
        // Cells 0 to 19 of 36 end up filled. The assign has to come first, because fill_n
        // overwrites existing elements and does not grow the vector.
        record.gridFilledBlocks.assign(36, false);
        std::fill_n(record.gridFilledBlocks.begin(), 20, true);
        record.progressionResources = 640;
        record.totalMoneyEarned = 3'912'554'100.5;
        record.prestigePoints = 12.0;
        record.L2_UpgradeCount = 27;
        record.L3_UpgradeCount = 9;
        record.tapBoostLevel = 6;
        record.gainsBonusLevel = 4;
        record.offlineTimeLevel = 3;
        record.builderSpeedLevel = 2;
        // The range includes IntroEnd, the step BM_LoadData looks for afterwards, and relies on
        // the enum's values being consecutive.
        for (int step = static_cast<int>(TutorialStepName::Intro);
             step <= static_cast<int>(TutorialStepName::IntroEnd); ++step) {
            data->CompleteTutorial(static_cast<TutorialStepName>(step));
        }
        data->SaveData();  // the store now holds the record, as at a later start-up
    }
};

/// An engine on the store of `kind` (a SQLite file in `dir`) with the scene above.
struct SaveFixture {
    // Declared before the scene because the scene's pointer leads into the engine, which therefore
    // has to go last.
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SaveScene> scene;

    // If the database cannot be opened, the constructor returns early with both pointers null, so
    // a caller with a SQLite store has to ask Ok() before touching the scene. The memory branch
    // has no such exit.
    SaveFixture(StoreKind kind, const test::TempDirectory& dir) {
        Engine::Options options;
        if (kind == StoreKind::Sqlite) {
            std::unique_ptr<SqliteKeyValueStore> store = SqliteKeyValueStore::Open(dir.Path() / "save.db");
            if (!store) return;
            options.store = std::move(store);
        } else {
            options.store = std::make_unique<MemoryKeyValueStore>();
        }
        engine = std::make_unique<Engine>(std::move(options));
        scene = std::make_unique<SaveScene>(*engine);
    }
    ~SaveFixture() {
        scene.reset();
        engine.reset();
    }
    SaveFixture(const SaveFixture&) = delete;
    SaveFixture& operator=(const SaveFixture&) = delete;

    // The scene is made last, so its presence means that the store and the engine are there too.
    bool Ok() const { return scene != nullptr; }
};

/// Per-call latencies: a flush to disk has a long tail (checkpoints, the device), so the median and
/// the 99th percentile of single calls are reported next to the mean.
class CallTimes {
public:
    using Clock = std::chrono::steady_clock;

    // Kept in microseconds as a double, so that fractions of a microsecond survive.
    void Add(Clock::duration d) { samples_.push_back(std::chrono::duration<double, std::micro>(d).count()); }

    // Sorts the samples in place, which loses the order of the calls. Without samples the counters
    // are left unset.
    void Report(benchmark::State& state) {
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        // Picks an actual sample, without interpolation: the index is q times the count, rounded
        // down and held to the last one. With 10 samples the median is index 5 and the 99th
        // percentile index 9, which is also the maximum; the two differ only with more than 100
        // samples.
        const auto at = [this](double q) {
            return samples_[std::min(samples_.size() - 1,
                                     static_cast<std::size_t>(q * static_cast<double>(samples_.size())))];
        };
        state.counters["call_p50_us"] = at(0.5);
        state.counters["call_p99_us"] = at(0.99);
        state.counters["call_max_us"] = samples_.back();
    }

private:
    std::vector<double> samples_;
};

void RunSave(benchmark::State& state, StoreKind kind) {
    ScopedStderrSilence quiet;
    // Declared before the fixture, so the engine and its store are destroyed while the directory
    // object still exists.
    test::TempDirectory dir("save-bench");
    SaveFixture fixture(kind, dir);
    if (!fixture.Ok()) {
        state.SkipWithError("cannot open the store");
        return;
    }
    DataManager& data = *fixture.scene->data;
    CallTimes times;
    for (auto _ : state) {
        const auto start = CallTimes::Clock::now();
        data.SaveData();
        // The clock is read before the sample is stored, so growth of the sample list counts into
        // the benchmark's mean but not into the percentiles.
        times.Add(CallTimes::Clock::now() - start);
    }
    times.Report(state);
    // Read back from the store after the loop, so it is the length of the text as saved.
    state.counters["record_bytes"] =
        static_cast<double>(fixture.engine->Store().GetString(DataManager::Save_Key).size());
}

// The whole save: gathering the record, writing the text, and the flush to the store.
void BM_SaveData_Sqlite(benchmark::State& state) {
    RunSave(state, StoreKind::Sqlite);
}
// Each repetition calls the function anew, with its own directory and scene. Only the aggregates
// over the five are reported, and that goes for the counters as well.
BENCHMARK(BM_SaveData_Sqlite)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same save into a memory store: everything but the database.
void BM_SaveData_MemoryStore(benchmark::State& state) {
    RunSave(state, StoreKind::Memory);
}
BENCHMARK(BM_SaveData_MemoryStore)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Only the record to JSON text.
void BM_SaveRecordToText(benchmark::State& state) {
    ScopedStderrSilence quiet;
    test::TempDirectory dir("save-bench");
    // A memory store leaves no path on which the scene is missing, so Ok() is not asked here.
    SaveFixture fixture(StoreKind::Memory, dir);
    PlayerData& record = fixture.scene->data->Player_Data();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = ToJsonText(record);
        bytes = text.size();
        // Makes the text count as used, so the compiler cannot drop the work that built it.
        benchmark::DoNotOptimize(text);
    }
    // The loop does not change the record, so the size of the last text stands for all of them.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_SaveRecordToText)->Unit(benchmark::kMicrosecond);

// The start-up load on the live scene: the text from the store, parsed, handed to the managers.
void BM_LoadData(benchmark::State& state) {
    ScopedStderrSilence quiet;
    test::TempDirectory dir("save-bench");
    SaveFixture fixture(StoreKind::Sqlite, dir);
    if (!fixture.Ok()) {
        state.SkipWithError("cannot open the store");
        return;
    }
    DataManager& data = *fixture.scene->data;
    const double coins = ConsumableManager::Instance()->silverCoin.value;
    CallTimes times;
    for (auto _ : state) {
        const auto start = CallTimes::Clock::now();
        data.LoadData();
        times.Add(CallTimes::Clock::now() - start);
    }
    // Checked once after the loop, so it adds nothing to the times. The balance, the last
    // introduction step and the number of saved areas each have to match what SaveScene stored, or
    // the run is reported as failed.
    if (ConsumableManager::Instance()->silverCoin.value != coins ||
        !data.HasCompletedTutorial(TutorialStepName::IntroEnd) ||
        data.Player_Data().savedAreaData.size() != kAreas) {
        state.SkipWithError("the load did not bring the record back");
    }
    times.Report(state);
}
BENCHMARK(BM_LoadData)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Only the JSON text to a record.
void BM_LoadRecordFromText(benchmark::State& state) {
    ScopedStderrSilence quiet;
    test::TempDirectory dir("save-bench");
    SaveFixture fixture(StoreKind::Memory, dir);
    // Fetched once before the loop, so reading the store is not part of the time.
    const std::string text = fixture.engine->Store().GetString(DataManager::Save_Key);
    for (auto _ : state) {
        // A fresh record on each pass keeps a parse from reusing what the one before it left.
        // Constructing and destroying it is therefore part of the time.
        PlayerData record;
        benchmark::DoNotOptimize(FromJsonText(text, record));
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LoadRecordFromText)->Unit(benchmark::kMicrosecond);

// What start-up pays before the load: opening the saved database (integrity check, reading every row).
void BM_OpenSqliteStore(benchmark::State& state) {
    ScopedStderrSilence quiet;
    test::TempDirectory dir("save-bench");
    { SaveFixture fixture(StoreKind::Sqlite, dir); }
    // The fixture in the block above is already destroyed here, so the file holds a saved record
    // and that engine no longer has it open.
    const std::filesystem::path file = dir.Path() / "save.db";
    for (auto _ : state) {
        std::unique_ptr<SqliteKeyValueStore> store = SqliteKeyValueStore::Open(file);
        if (!store) {
            state.SkipWithError("cannot open the store");
            break;
        }
        // The store is destroyed at the end of each pass, so the time covers closing as well as
        // opening.
        benchmark::DoNotOptimize(store->HasKey(DataManager::Save_Key));
    }
}
BENCHMARK(BM_OpenSqliteStore)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nw
