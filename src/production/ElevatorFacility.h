#pragma once

#include "Facility.h"

namespace nw {

class Worker;

/// An elevator car between the floors; its line is the queue in front of it.
class ElevatorFacility : public Facility {
    NW_COMPONENT(ElevatorFacility)
public:
    /// A rider reached its seat.
    virtual void WorkerGotInside(Worker& worker);
    const std::vector<Ref<Worker>>& WorkersInside() const { return workersInside; }

private:
    std::vector<Ref<Worker>> workersInside;
};

}  // namespace nw
