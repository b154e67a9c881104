/*
 * Measures how long GameManager takes to work out a payout, once through the GenerateMoney
 * overload that takes an area and facility type and once through the one that takes only an
 * amount. Each benchmark builds its own EconomyScene before the timed loop, so setup is not
 * counted. The scene puts the managers on one object, adds three areas with a gains table, and
 * wakes everything together at the end.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/BoostManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/PrestigeSystem.h"
#include "core/base/ConsumableManager.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "progression/PerksManager.h"
#include "ui/CanvasManager.h"

namespace nw {
namespace {

// The managers a production job touches: currencies, run earnings, boost, perks, the HUD text.
struct EconomyScene {
    Engine engine;
    GameManager* game = nullptr;
    std::vector<AreaManager*> areas;

    EconomyScene() {
        SetStderrLogging(false);
        Scene& scene = engine.CreateScene("Game", 0);
        GameObject& managers = engine.CreateDormant(scene, "Managers", nullptr);
        // Collects every dormant object, because the single Awaken call at the end is given only
        // this list.
        std::vector<GameObject*> built{&managers};
        managers.AddComponent<ConsumableManager>();
        managers.AddComponent<PrestigeSystem>();
        managers.AddComponent<BoostManager>().multiplier = 2.0f;
        managers.AddComponent<PerksManager>().gainsBonus = 10.0f;
        managers.AddComponent<CanvasManager>();
        DataManager& data = managers.AddComponent<DataManager>();
        game = &managers.AddComponent<GameManager>();
        data.gameManager = Ref<GameManager>(game);
        auto gains = std::make_shared<GainsSO>();
        for (int a = 0; a < 3; ++a) {
            GameObject& object = engine.CreateDormant(scene, "Area" + std::to_string(a), nullptr);
            built.push_back(&object);
            AreaManager& manager = object.AddComponent<AreaManager>();
            areas.push_back(&manager);
            game->areaManagers.emplace_back(&manager);
            AreaGains row;
            // Facility type t gets 10 + t, so the steps run from 10 for type 0 to 21 for type 11.
            for (int t = 0; t < 12; ++t)
                row.steps.push_back({static_cast<Facility::FacilityType>(t), 10.0f + t});
            // Rows are added in the same order as areaManagers, so row and area indices match.
            gains->areas.push_back(row);
        }
        game->gainsSO = gains;
        // Comes last, so components wake with the gains table and references already set.
        engine.Awaken(built);
    }
};

void BM_GenerateMoneyForAJob(benchmark::State& state) {
    EconomyScene scene;
    // The last area and a late row: the longest lookup.
    const AreaManager* area = scene.areas.back();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            scene.game->GenerateMoney(area, Facility::FacilityType::MoneyLaundry, 50.0f, 1.5f));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateMoneyForAJob);

void BM_GenerateMoneyForABuildAction(benchmark::State& state) {
    EconomyScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.game->GenerateMoney(125.0f));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateMoneyForABuildAction);

}  // namespace
}  // namespace nw
