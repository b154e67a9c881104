/*
 * Shows a finished product and closes its cycle through an animation. TriggerEndCycle starts the
 * "Click" trigger, and the "EndCycle" animation event then leads to EndCycle, which tells the
 * resource to finish.
 */
#include "FinalResourceForm.h"

#include "Resource.h"
#include "platform/Animator.h"
#include "platform/Renderer.h"

namespace nw {

void FinalResourceForm::VisitFields(FieldVisitor& v) {
    v("anim", anim);
    v("finalFormRenderers", finalFormRenderers, {.maxLength = 64});
}

void FinalResourceForm::SetupMaterial(const std::shared_ptr<Material>& mat) {
    for (const Ref<MeshRenderer>& renderer : finalFormRenderers) {
        if (MeshRenderer* r = renderer.Get()) r->SetSharedMaterial(mat);
    }
}

void FinalResourceForm::TriggerEndCycle() {
    // Nothing resets this flag, so repeated calls set the trigger only once per component.
    if (triggered) return;
    triggered = true;
    if (Animator* animator = anim.Get()) animator->SetTrigger("Click");
}

void FinalResourceForm::EndCycle() {
    if (resource) resource->FinishWorkWithAnim();
}

void FinalResourceForm::OnAnimationEvent(std::string_view eventName) {
    if (eventName == "EndCycle") EndCycle();
}

}  // namespace nw
