#pragma once

#include "core/base/Singleton.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace nw {

class Button;
class CanvasGroup;

/// The HUD's button that opens the mission popup.
class OpenMissionPopupButton : public Singleton<OpenMissionPopupButton> {
    NW_COMPONENT(OpenMissionPopupButton)
public:
    /// Shown: visible and taking taps; hidden: invisible and letting taps through.
    void Active(bool on);

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Ref<CanvasGroup> canvasGroup;
    Ref<Button> button;
    Subscription openSubscription;
};

}  // namespace nw
