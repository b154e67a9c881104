#include "EmbalmingWorkers.h"

#include "Facility.h"
#include "Line.h"
#include "Resource.h"
#include "Waypoints.h"
#include "WorkSpot.h"
#include "platform/Animator.h"
#include "platform/Rigidbody.h"
#include "platform/Transform.h"

namespace nw {

namespace {
// The salt and organs carriers walk with the body in their arms, at their own pace.
void CarryInFront(Worker& carrier, std::shared_ptr<Resource>& held, std::shared_ptr<Resource> resource,
                  float speed) {
    if (resource) held = std::move(resource);
    // The chain mostly hands nothing along: with nothing held there is nothing to announce.
    if (held) held->ChangeState(Resource::BodyState::CarryMove, carrier.frontSocket.Get(), &carrier, speed);
}
}  // namespace

// --- MummyWorker ---------------------------------------------------------------------------------

void MummyWorker::OnStartWalkingToLine(bool resetIndex) {
    if (currentState == WorkerState::IdleLine) {
        if (Animator* animator = anim.Get()) animator->SetTrigger("WalkDeliver");
    }
    wait = false;
    if (resetIndex) OverrideCurrentWaypointIndex(0);
}

void MummyWorker::OnStartIdleInLine(bool /*resetIndex*/) {
    if (Animator* animator = anim.Get()) animator->SetTrigger("IdleDeliver");
    wait = true;
    if (Rigidbody* rb = body.Get()) rb->velocity = Vector3(0.0f);
    // The body on its back would swing if it turned to face along the line.
    GetTransform().SetPosition(currentWaypointPos);
}

void MummyWorker::Carry(std::shared_ptr<Resource> resource) {
    if (resource) carriedResource = std::move(resource);
    if (carriedResource)
        carriedResource->ChangeState(Resource::BodyState::Mummy, backSocket.Get(), this, 1.0f);
}

// --- OrgansWorker, SaltWorker --------------------------------------------------------------------

void OrgansWorker::Carry(std::shared_ptr<Resource> resource) {
    CarryInFront(*this, carriedResource, std::move(resource), HomeMoveSpeed());
}

void SaltWorker::Carry(std::shared_ptr<Resource> resource) {
    CarryInFront(*this, carriedResource, std::move(resource), HomeMoveSpeed());
}

// --- EndCycleWorker ------------------------------------------------------------------------------

void EndCycleWorker::OnStartWalkingToFacility(bool resetIndex) {
    // It never queues, so a place it reserved in the next line would never be given back.
    if (Animator* animator = anim.Get()) animator->SetTrigger("WalkDeliver");
    const WorkSpot* home = workSpot.Get();
    TakePath(home != nullptr ? home->workerPath : Ref<Waypoints>(), "workerPath");
    if (resetIndex) OverrideCurrentWaypointIndex(0);
}

void EndCycleWorker::OnFinishWalkingToFacility() {
    ChangeState(WorkerState::ReturnToWorkSpot, true);
}

void EndCycleWorker::Carry(std::shared_ptr<Resource> resource) {
    delivered = false;
    if (resource) carriedResource = std::move(resource);
    if (carriedResource)
        carriedResource->ChangeState(Resource::BodyState::InsideSarcophagus, backSocket.Get(), this, 1.0f);
}

void EndCycleWorker::OnDeliveryPoint() {
    // The way home passes the same point: one sarcophagus is handed over once.
    if (delivered) return;
    Worker::OnDeliveryPoint();
    delivered = true;
}

}  // namespace nw
