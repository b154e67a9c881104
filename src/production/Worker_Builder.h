#pragma once

#include "BlockDeliveryTarget.h"
#include "OneCycle_Worker.h"

namespace nw {

/// A builder: carries blocks from its spot to a pyramid, hands them over at its path's delivery
/// point and walks the same path back.
class Worker_Builder : public OneCycle_Worker {
    NW_COMPONENT(Worker_Builder)
public:
    /// The builder area its blocks go to.
    Ref<BlockDeliveryTarget> areaBuilder;

    void OnStartReturnToWorkspot(bool resetIndex) override;
    void OnFinishWalkingToFacility() override;
    void OnDeliveryPoint() override;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
