#include "Worker_Builder.h"

#include <algorithm>

#include "Waypoints.h"
#include "WorkSpot.h"
#include "platform/Animator.h"

namespace nw {

void Worker_Builder::VisitFields(FieldVisitor& v) {
    OneCycle_Worker::VisitFields(v);
    v("areaBuilder", areaBuilder);
}

void Worker_Builder::OnDeliveryPoint() {
    if (BlockDeliveryTarget* target = areaBuilder.Get()) target->BuilderDelivered();
    if (Animator* animator = anim.Get()) animator->SetTrigger("Walk");
}

void Worker_Builder::OnFinishWalkingToFacility() {
    // A builder queues nowhere: its trip ends at the pyramid, and from there it turns back.
    ChangeState(WorkerState::ReturnToWorkSpot, true);
}

void Worker_Builder::OnStartReturnToWorkspot(bool resetIndex) {
    if (currentState == WorkerState::IdleLine) {
        if (Animator* animator = anim.Get()) animator->SetTrigger("WalkDeliver");
    }
    const WorkSpot* home = workSpot.Get();
    TakePath(home != nullptr ? home->workerPath : Ref<Waypoints>(), "workerPath");
    // It stands on the last point, where it delivered: walking back starts one before, so the
    // delivery point is not passed again.
    if (resetIndex) {
        const Waypoints* path = waypoints.Get();
        OverrideCurrentWaypointIndex(path != nullptr ? std::max(path->Count() - 2, 0) : 0);
    }
}

}  // namespace nw
