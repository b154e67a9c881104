#pragma once

#include "Waypoints.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

class ElevatorFacility;
class Worker;

/// The end of the path into an elevator seat.
class ElevatorPoint : public Waypoints {
    NW_COMPONENT(ElevatorPoint)
public:
    Ref<ElevatorFacility> elevatorFacility;
    bool OnArrivedAtPoint(int index, Worker& worker) override;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
