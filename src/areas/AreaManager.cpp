#include "AreaManager.h"

namespace nw {

void AreaManager::Awake() {
    if (area) area->parentManager = Ref<AreaManager>(this);
}

void AreaManager::SetupData(const AreaData* data) {
    LoadUpgrades(data);
    if (data == nullptr) return;
    blocksDelivered = data->blocksDelivered;
    if (data->isUnlocked) {
        if (area) area->LoadFacilities(*data);
        QuickUnlock();
    } else if (data->isBuilding) {
        StartBuilding();
    }
}

void AreaManager::LoadUpgrades(const AreaData* data) {
    upgradesInfo = AreaUpgradeInfo{};
    if (data == nullptr) return;
    upgradesInfo = data->areaStats.upgradesInfo;
    upgradesInfo.Load(*this);
}

void AreaManager::QuickUnlock() {
    isUnlocked = true;
    isBuilding = false;
}

void AreaManager::StartBuilding() {
    isBuilding = true;
}

}  // namespace nw
