#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/GameTypes.h"
#include "core/base/ConsumableManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "production/Facility.h"
#include "production/WorkSpot.h"
#include "progression/FacilityUpgrades_Screen.h"
#include "progression/UpgradesManager.h"

namespace nw {
namespace {

std::filesystem::path AssetDirectory() {
    if (const char* env = std::getenv("NILEWORK_ASSETS"); env != nullptr && *env != '\0') return env;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

// What a change of money costs the upgrade interface in the default scene: every screen built, the
// busiest one open with all six spots bought, the global buttons, the spot buttons and the badges.
// The balance swings across the prices, so texts and colours really change.
void BM_UpgradeButtonsOnMoneyChange(benchmark::State& state) {
    Engine::Options options;
    options.assetDirectory = AssetDirectory();
    Engine engine(std::move(options));
    RegisterGameTypes(engine.Types());
    engine.SetBuildScenes({"Game", "BuildScene"});
    if (!engine.LoadScene(0)) {
        state.SkipWithError("the default scene did not load");
        return;
    }
    engine.RunFor(2.0);
    UpgradesManager* upgrades = UpgradesManager::Instance();
    GameObject* yardObject = engine.Find("Areas/Area0/PeelingYard");
    Facility* yard = yardObject != nullptr ? yardObject->GetComponent<Facility>() : nullptr;
    if (upgrades == nullptr || yard == nullptr) {
        state.SkipWithError("no upgrades manager or peeling yard");
        return;
    }
    yard->AddNewWorker(static_cast<int>(yard->workSpots.size()));
    upgrades->OpenFacilityScreen(*yard);
    ConsumableManager& money = *ConsumableManager::Instance();
    bool rich = false;
    for (auto _ : state) {
        rich = !rich;
        money.silverCoin.value = rich ? 1e5 : 25.0;
        upgrades->UpdateAllUpgradeButtons();
    }
    state.counters["screens"] = static_cast<double>(upgrades->FacilityScreens().size());
}
BENCHMARK(BM_UpgradeButtonsOnMoneyChange)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nw
