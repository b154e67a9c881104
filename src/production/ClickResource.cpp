/*
 * Turns a tap into the end of a final form's cycle, unless the tutorial blocks it or the cycle was
 * already triggered; the haptic pulse comes last, so an ignored tap gives none.
 */
#include "ClickResource.h"

#include "core/base/SavedGame.h"
#include "platform/Engine.h"
#include "tutorial/TutorialManager.h"

namespace nw {

void ClickResource::VisitFields(FieldVisitor& v) {
    v("resourceForm", resourceForm);
}

void ClickResource::OnTap() {
    const TutorialManager* tutorial = TutorialManager::Instance();
    if (tutorial != nullptr && tutorial->preventClickThroughUI) return;
    FinalResourceForm* form = resourceForm.Get();
    if (form == nullptr || form->hasTriggered()) return;
    form->TriggerEndCycle();
    if (SavedGame::HapticsOn()) GetEngine().GetHaptics().Pulse(HapticType::MediumImpact);
}

}  // namespace nw
