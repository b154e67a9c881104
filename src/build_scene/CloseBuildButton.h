#pragma once

#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

/// The build scene's way out: its control and the device's back key ask the loader to close it.
class CloseBuildButton : public Component {
    NW_COMPONENT(CloseBuildButton)
public:
    /// The control on the canvas that this answers; the scene binds it.
    Ref<Button> closeButton;

    void CloseBuildScene();

    void VisitFields(FieldVisitor& v) override { v("closeButton", closeButton); }
    void Start() override;
    void Update() override;

private:
    Subscription tapped;
};

}  // namespace nw
