/*
 * Fills in the round trip of a worker that carries an amount from its home spot to a target spot.
 * SpotToDeliver fixes the load when a target is assigned, OnDeliveryPoint hands it over and
 * forgets the target, and OnFinishWalkingToFacility chooses the next state by whether a target is
 * still set. Setup has to run before these, because both the load and the return path are read
 * through the money spot it caches.
 */
#include "MoneyWorker.h"

#include "Facility.h"
#include "MoneyFacility.h"
#include "MoneySpots.h"
#include "Waypoints.h"
#include "WorkSpot.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"

namespace nw {

void MoneyWorker::Setup(WorkSpot& spot) {
    Worker::Setup(spot);
    moneySpot = Ref<MoneySpot>(spot.GetGameObject().GetComponent<MoneySpot>());
}

void MoneyWorker::SpotToDeliver(WorkSpot* spot) {
    Worker::SpotToDeliver(spot);
    const MoneySpot* home = moneySpot.Get();
    const MoneyFacility* treasury = home != nullptr ? home->moneyFacility.Get() : nullptr;
    // The spot's own moneyFacility wins; the parent facility is tried only when that is unset, and
    // counts only if it is a MoneyFacility. With neither, the load is 0.
    if (treasury == nullptr && home != nullptr)
        treasury = dynamic_cast<const MoneyFacility*>(home->parentFacility.Get());
    carriedAmount = treasury != nullptr ? treasury->MinimumAmount() : 0;
}

void MoneyWorker::OnDeliveryPoint() {
    if (WorkSpot* target = spotToDeliver.Get()) target->Receive(carriedAmount);
    // One load is handed over once, even if the path passes the point again.
    spotToDeliver = Ref<WorkSpot>();
    if (Animator* animator = anim.Get()) animator->SetTrigger("Walk");
}

void MoneyWorker::OnGetResourcePoint() {
    if (Animator* animator = anim.Get()) {
        animator->ResetTrigger("Walk");
        animator->SetTrigger("WalkDeliver");
    }
}

void MoneyWorker::OnStartWalkingToFacility(bool resetIndex) {
    if (Animator* animator = anim.Get()) animator->SetTrigger("Walk");
    const WorkSpot* home = GetSpot();
    TakePath(home != nullptr ? home->workerPath : Ref<Waypoints>(), "workerPath");
    if (resetIndex) OverrideCurrentWaypointIndex(0);
}

void MoneyWorker::OnFinishWalkingToFacility() {
    // No furnace was free when it set off: nothing to hand over, so it turns home.
    if (!spotToDeliver) {
        ChangeState(WorkerState::ReturnToWorkSpot, true);
        return;
    }
    ChangeState(WorkerState::DeliverToSpot, true);
}

void MoneyWorker::OnStartReturnToWorkspot(bool resetIndex) {
    const MoneySpot* home = moneySpot.Get();
    TakePath(home != nullptr ? home->returnPath : Ref<Waypoints>(), "returnPath");
    if (resetIndex) {
        const Waypoints* path = waypoints.Get();
        // The return path is entered at its last waypoint: a path of five points starts at index
        // 4.
        OverrideCurrentWaypointIndex(path != nullptr ? path->Count() - 1 : 0);
    }
}

void MoneyWorker::OnAnimationEvent(std::string_view eventName) {
    // In any other state the event is ignored, so it cannot finish the home spot's cycle.
    if (eventName != "FinishWork" || currentState != WorkerState::Working) return;
    if (WorkSpot* home = GetSpot()) home->FinishWork();
}

}  // namespace nw
