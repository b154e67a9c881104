#pragma once

#include "WorkSpot.h"

namespace nw {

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
