/*
 * Turns the work-spot levels of an area into a saved record and back. Save and Load match entries
 * purely by position, the outer list following the area's facilities and the inner one each
 * facility's work spots, so reordering either in the scene would move levels to other spots. Load
 * checks each entry against the scene before applying it and sums up misfits in one warning.
 */
#include <algorithm>

#include <fmt/core.h>

#include "areas/AreaManager.h"
#include "core/base/PlayerData.h"
#include "platform/Debug.h"
#include "production/WorkSpot.h"

namespace nw {

AreaUpgradeInfo& AreaUpgradeInfo::Save(const AreaManager& areaManager) {
    facilityUpgradeInfos.clear();
    if (!areaManager.area) return *this;
    for (const Ref<Facility>& facility : areaManager.area->facilities) {
        FacilityUpgradeInfos levels;
        // An empty facility or spot still gets an entry, which keeps later positions aligned:
        // spots at level 3, missing, and 5 are stored as 3, 0, 5.
        if (facility) {
            for (const auto& spot : facility->workSpots) {
                levels.workstationLevels.push_back(spot ? spot->CurrentLevel() : 0);
            }
        }
        facilityUpgradeInfos.push_back(std::move(levels));
    }
    return *this;
}

void AreaUpgradeInfo::Load(AreaManager& areaManager) const {
    // A save from an older scene, or a tampered one, may list more than the area has.
    const std::vector<Ref<Facility>> none;
    const auto& facilities = areaManager.area ? areaManager.area->facilities : none;
    int droppedFacilities = 0;
    int droppedLevels = 0;
    int clippedLevels = 0;
    for (std::size_t i = 0; i < facilityUpgradeInfos.size(); ++i) {
        const auto& levels = facilityUpgradeInfos[i].workstationLevels;
        // A dropped facility counts once; its levels are not added to the dropped levels.
        if (i >= facilities.size() || !facilities[i]) {
            ++droppedFacilities;
            continue;
        }
        const auto& spots = facilities[i]->workSpots;
        for (std::size_t j = 0; j < levels.size(); ++j) {
            if (j >= spots.size() || !spots[j]) {
                ++droppedLevels;
                continue;
            }
            Upgradable& spot = *spots[j];
            // The lower bound of 0 keeps the clamp's limits in order, since std::clamp is
            // undefined when the upper limit is below the lower. With a maximum of 10, a saved 14
            // loads as 10 and a saved -2 as 0, both counted as clipped.
            const int maxLevel = std::max(0, spot.GetUpgradeMaxLevel());
            const int level = std::clamp(levels[j], 0, maxLevel);
            if (level != levels[j]) ++clippedLevels;
            spot.Load(level);
        }
    }
    if (droppedFacilities + droppedLevels + clippedLevels > 0) {
        Debug::LogWarning(
            fmt::format("Saved work-spot levels of area {} do not fit the scene: dropped {} facilities and "
                        "{} levels, clipped {} "
                        "levels.",
                        areaManager.Index(), droppedFacilities, droppedLevels, clippedLevels));
    }
}

}  // namespace nw
