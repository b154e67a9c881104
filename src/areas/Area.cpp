#include "Area.h"

#include <algorithm>

#include "AreaManager.h"
#include "platform/GameObject.h"

namespace nw {

AreaUpgradeInfo Area::CurrentUpgradeLevels() const {
    AreaUpgradeInfo info;
    for (const Ref<Facility>& facility : facilities) {
        FacilityUpgradeInfos levels;
        if (facility) {
            for (const Ref<Upgradable>& spot : facility->workSpots) {
                levels.workstationLevels.push_back(spot ? spot->CurrentLevel() : 0);
            }
        }
        info.facilityUpgradeInfos.push_back(std::move(levels));
    }
    return info;
}

AreaManager* Area::Manager() const { return GetGameObject().GetComponentInParent<AreaManager>(); }

void Area::LoadFacilities(const AreaData& data) {
    const std::size_t count = std::min(data.workersPerFacility.size(), facilities.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (facilities[i]) facilities[i]->SetWorkerAmount(data.workersPerFacility[i]);
    }
}

}  // namespace nw
