#pragma once

#include "BarController.h"
#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

/// A button that buys the next level of an upgradable.
class UpgradeButton : public Component {
    NW_COMPONENT(UpgradeButton)
public:
    Ref<BarController> barController;

    void VisitFields(FieldVisitor& v) override { v("barController", barController); }
};

}  // namespace nw
