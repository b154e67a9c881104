/*
 * Sends a carrier out empty-handed, takes one unit from its own storage at the pick-up point and
 * lets the shared walking code bring it to the next facility. The storage is looked up through the
 * home spot's facility on first use and then kept in storageFacility.
 */
#include "StorageWorker.h"

#include <memory>

#include <fmt/core.h>

#include "Facility.h"
#include "StorageFacility.h"
#include "WorkSpot.h"
#include "platform/Animator.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"

namespace nw {

StorageFacility* StorageWorker::Storage() {
    if (!storageFacility) {
        const WorkSpot* home = workSpot.Get();
        const Facility* facility = home != nullptr ? home->parentFacility.Get() : nullptr;
        if (facility != nullptr)
            storageFacility = Ref<StorageFacility>(facility->GetGameObject().GetComponent<StorageFacility>());
    }
    return storageFacility.Get();
}

void StorageWorker::OnStartWalkingToFacility(bool resetIndex) {
    // The hands are empty until the pick-up point, so the loaded walk starts only in
    // OnGetResourcePoint.
    if (Animator* animator = anim.Get()) animator->SetTrigger("Walk");
    const WorkSpot* home = workSpot.Get();
    TakePath(home != nullptr ? home->workerPath : Ref<Waypoints>(), "workerPath");
    if (resetIndex) OverrideCurrentWaypointIndex(0);
}

void StorageWorker::OnGetResourcePoint() {
    StorageFacility* storage = Storage();
    if (storage == nullptr || storage->Current_Amount() <= 0) {
        // Another carrier took the last unit: nothing to carry, so it turns back without a load.
        if (storage == nullptr)
            Debug::LogWarning(
                fmt::format("Carrier '{}' has no storage to take from; it goes home.", GetGameObject().name));
        ChangeState(WorkerState::ReturnToWorkSpot, true);
        return;
    }
    // The stock was checked just above, so the count goes down by one for the one new Resource
    // made here.
    storage->RemoveFromStorage(1.0f);
    carriedResource = std::make_shared<Resource>();
    if (Animator* animator = anim.Get()) animator->SetTrigger("WalkDeliver");
}

}  // namespace nw
