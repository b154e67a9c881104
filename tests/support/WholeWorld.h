#pragma once

#include <algorithm>

#include "areas/Area.h"
#include "areas/AreaManager.h"
#include "core/GameManager.h"
#include "core/base/PlayerData.h"
#include "production/Facility.h"

namespace nw::test {

/// Unlocks every area of the running game through its manager, as a save with every area bought would
/// load: with all their spots when `allSpots`, else with the spots each facility has now (one at least),
/// and then an area already bought is left as it is.
inline void UnlockWholeWorld(GameManager& game, bool allSpots) {
    for (const Ref<AreaManager>& handle : game.areaManagers) {
        AreaManager* manager = handle.Get();
        if (manager == nullptr || (!allSpots && manager->isUnlocked)) continue;
        AreaData data;
        data.isUnlocked = true;
        if (const Area* area = manager->area.Get()) {
            for (const Ref<Facility>& facility : area->facilities) {
                const int spots = facility ? static_cast<int>(facility->workSpots.size()) : 0;
                data.workersPerFacility.push_back(
                    allSpots ? spots
                             : std::clamp(facility ? facility->Worker_Amount() : 0, 1, std::max(spots, 1)));
            }
        }
        manager->SetupData(&data);
    }
}

}  // namespace nw::test
