#pragma once

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Image.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace nw {

/// A tappable element: a touch pressed and released on it raises onClick (see UiEventSystem).
class Button : public Component {
    NW_COMPONENT(Button)
public:
    bool interactable = true;
    Event<> onClick;
    /// Drawn with disabledTint while the button cannot be used.
    Ref<Image> targetGraphic;
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    /// The button's own flag and every canvas group above it allow it.
    bool IsInteractable() const;
    /// Raises onClick when the button is active, enabled and interactable.
    void Click();

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
