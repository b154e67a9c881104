/*
 * Specialises what happens at the front of a queue. The two delivery lines replace the front step
 * with a coroutine that idles the worker and polls once a frame until the facility, or the
 * elevator's line, has room. The flag isWaitingForDelivery keeps a second wait from starting and
 * is cleared when GetWorker removes a front worker. The elevator line keeps the base front step
 * and changes only the question behind it, passing the front worker's floor.
 */
#include "LineVariants.h"

#include <fmt/core.h>

#include "ElevatorFacility.h"
#include "ElevatorManager.h"
#include "Facility.h"
#include "ResourceDeliveryFacility.h"
#include "Worker.h"
#include "platform/Animator.h"
#include "platform/Debug.h"
#include "platform/Engine.h"

namespace nw {

namespace {
void SetIdleTrigger(Worker& worker) {
    if (Animator* animator = worker.anim.Get()) animator->SetTrigger("Idle");
}
}  // namespace

// --- DeliveryLine --------------------------------------------------------------------------------

void DeliveryLine::OnFirstInLine() {
    if (!isWaitingForDelivery) StartCoroutine(WaitForDelivery());
}

Task DeliveryLine::WaitForDelivery() {
    Worker* first = Front();
    if (first == nullptr) co_return;
    isWaitingForDelivery = true;
    first->ChangeState(Worker::WorkerState::IdleLine, false);
    // Held as a Ref because the worker may be destroyed while the coroutine is suspended;
    // stillFront tests it before comparing.
    const Ref<Worker> waiting(first);
    co_await NextFrame{};
    // The wait serves this worker only: once something else released it, the next front starts its own.
    const auto stillFront = [this, &waiting] { return waiting && Front() == waiting.Get(); };
    Facility* served = facility.Get();
    if (served == nullptr || !stillFront()) co_return;
    if (!served->HasSpotReady(static_cast<float>(waiting->deliverAmount))) SetIdleTrigger(*waiting);
    while (true) {
        // Read again each frame, since the facility may have gone during the last suspension.
        served = facility.Get();
        if (served == nullptr || !stillFront()) co_return;
        if (served->HasSpotReady(static_cast<float>(waiting->deliverAmount))) {
            // The worker is still queued at this point: nothing here calls GetWorker, so the
            // facility is given the line as well.
            served->OnFirstInDeliveryLine(*waiting, *this);
            co_return;
        }
        co_await NextFrame{};
    }
}

// --- SpecialDeliveryLine -------------------------------------------------------------------------

void SpecialDeliveryLine::VisitFields(FieldVisitor& v) {
    Line::VisitFields(v);
    v("resourceDeliveryFacility", resourceDeliveryFacility);
}

void SpecialDeliveryLine::OnFirstInLine() {
    if (!isWaitingForDelivery) StartCoroutine(WaitForElevatorRoom());
}

// Null when any link from counter to elevator to line is unset; the waiting coroutine then treats
// the wait as over.
Line* SpecialDeliveryLine::ElevatorQueue() {
    const ResourceDeliveryFacility* counter = resourceDeliveryFacility.Get();
    const ElevatorFacility* elevator = counter != nullptr ? counter->elevatorFacility.Get() : nullptr;
    Line* line = elevator != nullptr ? elevator->deliverLine.Get() : nullptr;
    if (line == nullptr && !warnedNoElevatorLine) {
        warnedNoElevatorLine = true;
        Debug::LogWarning(
            fmt::format("SpecialDeliveryLine '{}' has no elevator line to wait for; its workers walk on.",
                        GetGameObject().name));
    }
    return line;
}

Task SpecialDeliveryLine::WaitForElevatorRoom() {
    Worker* first = Front();
    if (first == nullptr) co_return;
    isWaitingForDelivery = true;
    first->ChangeState(Worker::WorkerState::IdleLine, false);
    const Ref<Worker> waiting(first);
    co_await NextFrame{};
    const auto stillFront = [this, &waiting] { return waiting && Front() == waiting.Get(); };
    if (!stillFront()) co_return;
    if (const Line* line = ElevatorQueue(); line != nullptr && line->IsFull()) SetIdleTrigger(*waiting);
    while (true) {
        if (!stillFront()) co_return;
        if (const Line* line = ElevatorQueue(); line == nullptr || !line->IsFull()) {
            // stillFront has just held, so GetWorker returns the waiting worker. It also clears
            // isWaitingForDelivery, which lets the next front start its own wait.
            if (Worker* worker = GetWorker())
                worker->ChangeState(Worker::WorkerState::WalkingToFacility, true);
            co_return;
        }
        co_await NextFrame{};
    }
}

// --- ElevatorLine --------------------------------------------------------------------------------

void ElevatorLine::SetElevatorManager(ElevatorManager& manager) {
    elevatorManager = Ref<ElevatorManager>(&manager);
}

void ElevatorLine::SyncFirstMafiaGuy() {
    Worker* front = Front();
    if (front == nullptr) return;
    // Nothing here takes the worker out of the queue, unlike AdvanceLine.
    front->ChangeState(Worker::WorkerState::WalkingLine, false);
    if (Animator* animator = front->anim.Get()) animator->SetTrigger("Walk");
}

float ElevatorLine::SpotQuery() const {
    const Worker* front = Front();
    return front != nullptr ? static_cast<float>(front->CurrentFloor()) : 0.0f;
}

bool ElevatorLine::CanMove() {
    // An empty queue has no floor to ask about and keeps the previous answer.
    if (workersInLine.empty()) return canMove;
    // LineCheck returns early without a facility, so the pointer is set here. While no front
    // worker is waiting (firstOnLine is false) the queue may move whatever the facility answers;
    // once one waits, its floor decides.
    return facility->HasSpotReady(SpotQuery()) || !firstOnLine;
}

}  // namespace nw
