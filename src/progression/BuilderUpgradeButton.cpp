/*
 * Turns the builder's floating button on fixed steps, and places, shows or hides it on request.
 * Turning and placing are separate: the button moves only when SetPosition is called.
 */
#include "BuilderUpgradeButton.h"

#include "areas/AreaBuilder.h"
#include "platform/Camera.h"
#include "platform/CanvasGroup.h"
#include "platform/Transform.h"

namespace nw {

void BuilderUpgradeButton::VisitFields(FieldVisitor& v) {
    v("builderButton", builderButton);
    v("group", group);
    v("offset", offset);
}

void BuilderUpgradeButton::FixedUpdate() {
    if (Transform* floating = builderButton.Get()) facing.Face(*floating);
}

void BuilderUpgradeButton::SetPosition() {
    // With no current builder area, or no button assigned, the old position stays.
    const Ref<AreaBuilder> builder = AreaBuilder::CurrentBuilder.Get();
    Transform* floating = builderButton.Get();
    if (builder && floating != nullptr) floating->SetPosition(builder->GetTransform().Position() + offset);
}

void BuilderUpgradeButton::ShowBuilderUpgrades() {
    if (CanvasGroup* shown = group.Get()) {
        shown->alpha = 1.0f;
        shown->interactable = true;
    }
}

void BuilderUpgradeButton::HideBuilderUpgrades() {
    if (CanvasGroup* shown = group.Get()) {
        // Only the group's alpha and input change, so FixedUpdate keeps turning the button while
        // it is hidden.
        shown->alpha = 0.0f;
        shown->interactable = false;
    }
}

}  // namespace nw
