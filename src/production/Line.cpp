#include "Line.h"

#include <algorithm>
#include <cstdlib>

#include "Facility.h"
#include "Worker.h"
#include "platform/Engine.h"

namespace nw {

void Line::AssignFacility(Facility& parentFacility) {
    facility = Ref<Facility>(&parentFacility);
}

Facility* Line::GetFacility() const {
    return facility.Get();
}

int Line::PlaceOf(int position) const {
    return std::abs(Count() - 1 - position);
}

Worker* Line::Front() const {
    return workersInLine.empty() ? nullptr : workersInLine.front().Get();
}

void Line::AddWorker(Worker& worker, bool jumpToLastInLine) {
    workersInLine.emplace_back(&worker);
    // Some walkers (carriers, delivery workers) keep no place on their way: such a worker takes
    // one as it joins, so the count never falls below the queue and a full line reads full.
    workerAmount = std::max(workerAmount, static_cast<int>(workersInLine.size()));
    worker.SetWaypoints(*this);
    worker.ChangeState(Worker::WorkerState::WalkingLine, true);
    const int place = std::abs(Count() - static_cast<int>(workersInLine.size()));
    if (jumpToLastInLine) worker.OverrideCurrentWaypointIndex(place);
    worker.AssignLineIndex(place);
}

Worker* Line::GetWorker() {
    // Workers destroyed while queued leave no hole.
    std::erase_if(workersInLine, [](const Ref<Worker>& w) { return !w; });
    if (workersInLine.empty()) return nullptr;
    Worker* front = workersInLine.front().Get();
    workersInLine.erase(workersInLine.begin());
    firstOnLine = false;
    isWaitingForDelivery = false;
    workerAmount = std::max(workerAmount - 1, 0);
    Reorganise();
    return front;
}

void Line::Reorganise() {
    for (std::size_t p = 0; p < workersInLine.size(); ++p) {
        Worker* worker = workersInLine[p].Get();
        if (worker == nullptr) continue;
        worker->AssignLineIndex(PlaceOf(static_cast<int>(p)));
        worker->ChangeState(Worker::WorkerState::WalkingLine, false);
    }
}

void Line::AdvanceLine() {
    if (Worker* worker = GetWorker()) worker->ChangeState(Worker::WorkerState::ReturnToWorkSpot, true);
}

bool Line::OnArrivedAtPoint(int index, Worker& worker) {
    Waypoints::OnArrivedAtPoint(index, worker);
    if (index == Count() - 1) {
        OnFirstInLine();
        return false;
    }
    if (index != worker.LineIndex()) return true;
    worker.ChangeState(Worker::WorkerState::IdleLine, false);
    return false;
}

void Line::OnFirstInLine() {
    Worker* front = Front();
    if (front == nullptr) return;
    // A line nobody serves holds its front worker as if no spot were ever ready.
    Facility* served = facility.Get();
    if (served != nullptr && served->HasSpotReady(SpotQuery())) {
        Worker* worker = GetWorker();
        worker->SpotToDeliver(served->ChooseSpot());
        worker->ChangeState(Worker::WorkerState::DeliverToSpot, true);
    } else {
        firstOnLine = true;
        front->ChangeState(Worker::WorkerState::IdleLine, false);
    }
}

void Line::FixedUpdate() {
    LineCheck(GetEngine().Time().fixedDeltaTime);
}

bool Line::CanMove() {
    // The queue's own state first: asking the facility reads every spot and its worker.
    return (!firstOnLine && !workersInLine.empty()) || facility->HasSpotReady(0.0f);
}

void Line::LineCheck(float step) {
    if (!facility) return;
    canMove = CanMove();
    if (!canMove) {
        waitTimer = 0.0f;
        return;
    }
    waitTimer += step;
    if (waitTimer < 0.5f) return;
    // The list is re-read at each position: the front call may remove the first worker.
    for (std::size_t p = 0; p < workersInLine.size(); ++p) {
        Worker* worker = workersInLine[p].Get();
        if (worker == nullptr) continue;
        if (p == 0 && firstOnLine) {
            OnFirstInLine();
            continue;
        }
        if (worker->CurrentState() == Worker::WorkerState::IdleLine &&
            worker->LineIndex() != PlaceOf(static_cast<int>(p))) {
            worker->ChangeState(Worker::WorkerState::WalkingLine, false);
        }
    }
    waitTimer = 0.0f;
}

}  // namespace nw
