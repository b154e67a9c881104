#include "GameManager.h"

#include "DataManager.h"
#include "platform/Debug.h"

namespace nw {

void GameManager::VisitFields(FieldVisitor& v) {
    v("targetResourceAmount", targetResourceAmount);
    v("data", data);
    v("globalUpgrade", globalUpgrade);
    v("buildRegion", buildRegion);
    v("areaManagers", areaManagers);
    v("divideQualityLevelBy", divideQualityLevelBy);
    v("minUpgradesToAppReview", minUpgradesToAppReview);
}

int GameManager::Block_Amount() const {
    DataManager* manager = data ? data.Get() : DataManager::Instance();
    if (manager == nullptr) return 0;
    long long sum = 0;
    for (int blocks : manager->Player_Data().blocksPerLevel) sum += blocks;
    return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}

void GameManager::LoadPlayerStatus(int xp) {
    currentPlayerXP_ = xp;
    CalculatePlayerLevel();
}

void GameManager::CalculatePlayerLevel() { playerLevel_ = 0; }

void GameManager::LoadGlobalUpgrades(const GlobalUpgradeInfo* info) {
    if (!globalUpgrade) return;
    auto& upgrades = globalUpgrade->globalUpgradesArray;
    std::vector<int> levels;
    if (info != nullptr && !info->globalUpgradeLevels.empty()) {
        levels = info->globalUpgradeLevels;
    } else {
        levels.assign(upgrades.size(), 0);
    }
    const std::size_t count = std::min(levels.size(), upgrades.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (upgrades[i]) upgrades[i]->Load(levels[i]);
    }
}

void GameManager::LoadAreas(const std::vector<AreaData>& saved) {
    if (saved.empty()) {
        for (const Ref<AreaManager>& area : areaManagers) {
            if (area) area->LoadUpgrades(nullptr);
        }
        if (!areaManagers.empty() && areaManagers[0]) areaManagers[0]->QuickUnlock();
    }
    for (std::size_t i = 0; i < areaManagers.size(); ++i) {
        if (!areaManagers[i]) continue;
        areaManagers[i]->SetupData(i < saved.size() ? &saved[i] : nullptr);
    }
}

void GameManager::CheckGameLevelCompletion(int resourcesCollected) {
    if (resourcesCollected >= targetResourceAmount) Debug::Log("LEVEL COMPLETE!");
}

}  // namespace nw
