#pragma once

#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

class WorkSpot;

/// A tap target that ends its spot's work.
class TapToFinishWork : public Component {
    NW_COMPONENT(TapToFinishWork)
public:
    Ref<WorkSpot> workSpot;
    void OnTap() override;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
