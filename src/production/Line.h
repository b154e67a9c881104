#pragma once

#include <vector>

#include "Waypoints.h"

namespace nw {

class Facility;

/// A path that is also a queue: its last point is the front, its first where arrivals enter.
class Line : public Waypoints {
    NW_COMPONENT(Line)
public:
    /// Places taken: workers in the queue plus walkers on their way that reserved one.
    int workerAmount = 0;

    void AssignFacility(Facility& parentFacility);
    /// Appends the worker, who walks in (straight to its place with `jumpToLastInLine`).
    void AddWorker(Worker& worker, bool jumpToLastInLine);
    /// Removes and returns the front worker, giving its place back; null when empty.
    Worker* GetWorker();
    /// The front worker goes home.
    void AdvanceLine();
    void ReservePlace() { workerAmount += 1; }
    bool IsFull() const { return workerAmount >= Count(); }
    bool IsEmpty() const { return workerAmount == 0; }
    bool OnArrivedAtPoint(int index, Worker& worker) override;

    /// The place of the worker at queue position p: |n − 1 − p|.
    int PlaceOf(int position) const;
    const std::vector<Ref<Worker>>& WorkersInLine() const { return workersInLine; }
    Facility* GetFacility() const;
    bool FirstOnLine() const { return firstOnLine; }

    void FixedUpdate() override;

protected:
    /// The queue check, every fixed step.
    void LineCheck(float step);
    /// Whether the queue may advance; only called while the line serves a facility.
    virtual bool CanMove();
    /// The front worker may be served.
    virtual void OnFirstInLine();
    /// What the front of the line passes to HasSpotReady.
    virtual float SpotQuery() const { return 0.0f; }
    void Reorganise();
    Worker* Front() const;

    std::vector<Ref<Worker>> workersInLine;
    Ref<Facility> facility;
    bool canMove = false;
    bool firstOnLine = false;
    bool isWaitingForDelivery = false;
    float waitTimer = 0.0f;
};

}  // namespace nw
