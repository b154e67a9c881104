#pragma once

#include "ElevatorFacility.h"
#include "Facility.h"

namespace nw {

/// The delivery counter; special clients go on from it to the elevator.
class ResourceDeliveryFacility : public Facility {
    NW_COMPONENT(ResourceDeliveryFacility)
public:
    Ref<ElevatorFacility> elevatorFacility;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
