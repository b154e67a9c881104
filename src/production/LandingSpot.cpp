/*
 * Lets porters fill a storage without overfilling it: AutoRestart marks a spot as under way, and
 * AutoRestartCondition counts such marks as taken room until BodyLaid clears them.
 */
#include "LandingSpot.h"

#include "StorageFacility.h"

namespace nw {

int LandingSpot::BodiesUnderWay() const {
    const StorageFacility* storage = storageFacility.Get();
    if (storage == nullptr) return 0;
    int underWay = 0;
    for (const Ref<WorkSpot>& ref : storage->workSpots) {
        const auto* porter = dynamic_cast<const LandingSpot*>(ref.Get());
        if (porter != nullptr && porter->BodyUnderWay()) ++underWay;
    }
    return underWay;
}

bool LandingSpot::AutoRestartCondition() const {
    const StorageFacility* storage = storageFacility.Get();
    // With room for 10, 8 stored and 1 under way, 9 < 10 lets one more go; then 10 < 10 fails.
    return WorkSpot::AutoRestartCondition() && storage != nullptr &&
           storage->Current_Amount() + BodiesUnderWay() < storage->Max_Capacity();
}

void LandingSpot::AutoRestart() {
    bodyUnderWay = true;
    StorageSpot::AutoRestart();
}

}  // namespace nw
