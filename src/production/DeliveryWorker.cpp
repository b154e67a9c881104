/*
 * Sends a worker along its home spot's path and puts the carried resource into its moving state,
 * attached to the front socket.
 */
#include "DeliveryWorker.h"

#include "WorkSpot.h"
#include "platform/Animator.h"
#include "platform/Transform.h"

namespace nw {

void DeliveryWorker::OnStartWalkingToFacility(bool resetIndex) {
    if (Animator* animator = anim.Get()) animator->SetTrigger("Walk");
    const WorkSpot* home = workSpot.Get();
    TakePath(home != nullptr ? home->workerPath : Ref<Waypoints>(), "workerPath");
    if (resetIndex) OverrideCurrentWaypointIndex(0);
}

void DeliveryWorker::Carry(std::shared_ptr<Resource> resource) {
    // A null argument keeps the resource already held and only applies the carrying state to it
    // again.
    if (resource) carriedResource = std::move(resource);
    if (carriedResource)
        carriedResource->ChangeState(Resource::BodyState::CarryMove, frontSocket.Get(), this,
                                     HomeMoveSpeed());
}

}  // namespace nw
