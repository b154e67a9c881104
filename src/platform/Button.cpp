/*
 * A click raises onClick only while the button is active and enabled, and both its own flag and
 * its effective canvas group allow interaction.
 */
#include "Button.h"

#include "CanvasGroup.h"
#include "FieldVisitor.h"
#include "GameObject.h"

namespace nw {

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::Effective(GetGameObject()).interactable;
}

void Button::Click() {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Raise();
}

void Button::VisitFields(FieldVisitor& v) {
    v("interactable", interactable);
    v("targetGraphic", targetGraphic);
    v("disabledTint", disabledTint);
}

}  // namespace nw
