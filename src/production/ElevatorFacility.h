#pragma once

#include <vector>

#include "Facility.h"

namespace nw {

class Animator;
class ElevatorLine;
class ElevatorManager;
class Worker;

/// One elevator car; its seats are its spots and its line the queue in front of it. It leaves when
/// every rider given a seat is inside and nobody is queueing or on the way.
class ElevatorFacility : public Facility {
    NW_COMPONENT(ElevatorFacility)
public:
    /// The doors: bool "IsOpen".
    Ref<Animator> elevatorAnim;

    void Awake() override;
    void SetManager(ElevatorManager& manager);
    /// A seat is ready, `value` (the front rider's floor) is the car's floor and no departure runs.
    bool HasSpotReady(float value) override;
    WorkSpot* ChooseSpot() override;
    /// A rider reached its seat.
    virtual void WorkerGotInside(Worker& worker);
    bool ReadyToDepart() const;
    /// Every seat is free again.
    void Empty();
    void OpenDoors();
    void CloseDoors();

    const std::vector<Ref<Worker>>& WorkersInside() const { return workersInside; }
    int SeatsHandedOut() const { return totalAmount; }
    void VisitFields(FieldVisitor& v) override;

private:
    Ref<ElevatorLine> elevatorLine;
    std::vector<Ref<Worker>> workersInside;
    Ref<ElevatorManager> elevatorManager;
    int totalAmount = 0;
};

}  // namespace nw
