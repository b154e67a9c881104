/*
 * Tracks who boards one elevator car and decides when it may leave. HasSpotReady admits the front
 * rider, ChooseSpot hands out a seat and counts it, and WorkerGotInside records the rider on
 * arrival. ReadyToDepart compares those two tallies, and Empty resets both after the trip.
 * SetManager has to run first, because without a manager no seat is reported ready.
 */
#include "ElevatorFacility.h"

#include <algorithm>

#include <fmt/core.h>

#include "ElevatorManager.h"
#include "LineVariants.h"
#include "WorkSpot.h"
#include "Worker.h"
#include "platform/Animator.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"

namespace nw {

void ElevatorFacility::VisitFields(FieldVisitor& v) {
    Facility::VisitFields(v);
    v("elevatorAnim", elevatorAnim);
}

void ElevatorFacility::Awake() {
    Facility::Awake();
    if (workSpots.empty()) {
        Debug::LogWarning(
            fmt::format("Elevator '{}' has no seats, so nobody can ride it.", GetGameObject().name));
    }
}

void ElevatorFacility::SetManager(ElevatorManager& manager) {
    elevatorManager = Ref<ElevatorManager>(&manager);
    Line* line = deliverLine.Get();
    ElevatorLine* queue = line != nullptr ? line->GetGameObject().GetComponent<ElevatorLine>() : nullptr;
    elevatorLine = Ref<ElevatorLine>(queue);
    if (queue != nullptr) {
        queue->SetElevatorManager(manager);
    } else {
        Debug::LogWarning(fmt::format(
            "Elevator '{}' has no ElevatorLine in front of it; its queue ignores the car's floor.",
            GetGameObject().name));
    }
}

bool ElevatorFacility::HasSpotReady(float value) {
    const ElevatorManager* manager = elevatorManager.Get();
    // The base check comes first, so a car with no ready seat refuses whatever the floor. The cast
    // below drops any fraction: a value of 1.0 matches floor 1.
    if (manager == nullptr || !Facility::HasSpotReady(value)) return false;
    return static_cast<int>(value) == manager->CurrentElevatorFloor() && !manager->IsDeparting();
}

WorkSpot* ElevatorFacility::ChooseSpot() {
    WorkSpot* seat = Facility::ChooseSpot();
    // Counted only when a seat was really handed out; counting a null result would make
    // ReadyToDepart wait for a rider who is not coming.
    if (seat != nullptr) totalAmount += 1;
    return seat;
}

void ElevatorFacility::WorkerGotInside(Worker& worker) {
    // A rider walking home passes the seat's point without riding.
    if (worker.CurrentState() == Worker::WorkerState::ReturnToWorkSpot) return;
    // A second arrival of the same rider must not add a second entry, or the riders inside would
    // outnumber the seats handed out and the equality in ReadyToDepart would fail.
    const bool inside = std::any_of(workersInside.begin(), workersInside.end(),
                                    [&worker](const Ref<Worker>& w) { return w.Get() == &worker; });
    if (!inside) workersInside.emplace_back(&worker);
}

bool ElevatorFacility::ReadyToDepart() const {
    const Line* line = deliverLine.Get();
    const int inside =
        static_cast<int>(std::count_if(workersInside.begin(), workersInside.end(),
                                       [](const Ref<Worker>& w) { return static_cast<bool>(w); }));
    // A full car leaves with riders still queueing: they could never board it, and waiting for an empty
    // queue would hold the car and the queue for ever.
    const bool seatFree = std::any_of(workSpots.begin(), workSpots.end(),
                                      [](const Ref<WorkSpot>& seat) { return seat && seat->IsReady(); });
    // With 3 seats handed out and 2 riders inside the car waits for the third. The last test keeps
    // an unused car, where 0 equals 0, from leaving.
    return totalAmount == inside && (line == nullptr || line->IsEmpty() || !seatFree) && inside > 0;
}

void ElevatorFacility::Empty() {
    workersInside.clear();
    totalAmount = 0;
    for (const Ref<WorkSpot>& ref : workSpots) {
        if (WorkSpot* seat = ref.Get()) {
            seat->FinishWork();
            seat->EndDelivery();
        }
    }
}

void ElevatorFacility::OpenDoors() {
    if (Animator* doors = elevatorAnim.Get()) doors->SetBool("IsOpen", true);
}

void ElevatorFacility::CloseDoors() {
    if (Animator* doors = elevatorAnim.Get()) doors->SetBool("IsOpen", false);
}

}  // namespace nw
