#pragma once

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace nw {

class Button;
class Popup;
class TextLabel;

/// The step before an ascension: the points the last run gave beside the points this one would give,
/// with the control that confirms the ascension.
class NextRunInfosPopup : public Component {
    NW_COMPONENT(NextRunInfosPopup)
public:
    void Show();
    void Setup();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

private:
    Ref<TextLabel> laterPointsTxt;
    Ref<TextLabel> currentPointsTxt;
    Ref<Popup> popup;
    Ref<Button> confirmButton;
    Ref<Button> cancelButton;
    Subscription confirmed;
    Subscription cancelled;
};

}  // namespace nw
