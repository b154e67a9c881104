#pragma once

#include "Facility.h"
#include "LineVariants.h"

namespace nw {

/// The last step of a chain; clients that wait for their product queue in its retrieve line.
class FinalFacility : public Facility {
    NW_COMPONENT(FinalFacility)
public:
    Ref<DeliveryLine> retrieveLine;

    /// Makes this facility the one its retrieve line serves, so that queue moves up.
    void Awake() override;
    /// The first client waiting for its product collects it and goes home.
    void AdvanceDeliveryLine() override;
    void EndAllWork() override;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
