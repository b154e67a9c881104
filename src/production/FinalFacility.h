#pragma once

#include "Facility.h"
#include "LineVariants.h"
#include "WorkSpot.h"

namespace nw {

/// The last step of a chain; clients that wait for their product queue in its retrieve line.
class FinalFacility : public Facility {
    NW_COMPONENT(FinalFacility)
public:
    Ref<DeliveryLine> retrieveLine;

    /// The first client waiting for its product collects it and goes home.
    void AdvanceDeliveryLine() override;
    void EndAllWork() override;
    void VisitFields(FieldVisitor& v) override;
};

/// The final handing-over: pays the chain's money with the carried bonus at once.
class FinalSpot : public WorkSpot {
    NW_COMPONENT(FinalSpot)
public:
    Ref<GameObject> finishWork;

    void Receive(std::shared_ptr<Resource> resource) override;
    using WorkSpot::Receive;
    void FinishWork() override;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
