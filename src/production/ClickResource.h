#pragma once

#include "FinalResourceForm.h"
#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

/// The tap target of a final form.
class ClickResource : public Component {
    NW_COMPONENT(ClickResource)
public:
    Ref<FinalResourceForm> resourceForm;
    void OnTap() override;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
