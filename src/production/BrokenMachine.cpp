/*
 * Shows and hides two world-space signs by tweening a group's alpha and an image's scale. Showing
 * or hiding sets the flags and starts the tweens; Update then keeps the sign turned to the camera
 * while it is shown or still fading out. Both components share that facing rule through
 * FaceCameraWhileShown.
 */
#include "BrokenMachine.h"

#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/FieldVisitor.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Tweens.h"

namespace nw {

namespace {
constexpr float kFadeSeconds = 0.1f;
constexpr float kPopSeconds = 0.2f;

// A sign that cannot be seen need not face anything. `fading` is set while a hidden sign may still be
// fading out.
void FaceCameraWhileShown(const Ref<GameObject>& sign, bool shown, bool& fading,
                          const Ref<CanvasGroup>& group, ViewFacing& facing) {
    if (!shown) {
        if (!fading) return;
        const CanvasGroup* g = group.Get();
        // Clears itself once the alpha reaches 0, after which a hidden sign costs one test per
        // frame. A missing group ends the fading at once.
        fading = g != nullptr && g->alpha > 0.0f;
        if (!fading) return;
    }
    if (GameObject* target = sign.Get()) facing.Face(target->GetTransform());
}
}  // namespace

void BrokenMachine::VisitFields(FieldVisitor& v) {
    v("buttonObj", buttonObj);
    v("button", button);
    v("group", group);
}

void BrokenMachine::Awake() {
    // The marker takes no taps until it is first shown.
    if (CanvasGroup* g = group.Get()) g->interactable = false;
}

void BrokenMachine::Update() {
    FaceCameraWhileShown(buttonObj, shown, fading, group, facing);
}

void BrokenMachine::ShowBrokenMachineButton() {
    shown = true;
    Tweens& tweens = GetEngine().System<Tweens>();
    if (CanvasGroup* g = group.Get()) {
        tweens.DOFade(*g, 1.0f, kFadeSeconds);
        g->interactable = true;
    }
    if (Image* image = button.Get())
        tweens.DOScale(image->GetTransform(), 1.0f, kPopSeconds).SetEase(Ease::OutBack);
}

void BrokenMachine::HideBrokenMachineButton() {
    // Reads shown before it is cleared. Keeping an earlier fading means a second hide during the
    // fade does not stop the sign from facing the camera; hiding one that was never shown starts
    // nothing.
    fading = fading || shown;
    shown = false;
    Tweens& tweens = GetEngine().System<Tweens>();
    CanvasGroup* g = group.Get();
    Image* image = button.Get();
    // Stops a fade-in or pop still running from the show, which would otherwise compete with the
    // fade-out.
    if (g != nullptr) tweens.KillTweensOf(g);
    if (image != nullptr) tweens.KillTweensOf(&image->GetTransform());
    // The image keeps its scale; only the fade hides it.
    if (g != nullptr) {
        tweens.DOFade(*g, 0.0f, kFadeSeconds);
        g->interactable = false;
    }
}

void FullStorageWarning::VisitFields(FieldVisitor& v) {
    v("group", group);
    v("image", image);
    v("obj", obj);
}

void FullStorageWarning::Update() {
    FaceCameraWhileShown(obj, shown, fading, group, facing);
}

void FullStorageWarning::Show() {
    Animate(1.0f);
}

void FullStorageWarning::Hide() {
    Animate(0.0f);
}

// Serves both directions: 1 shows and 0 hides, for alpha and scale alike. fading must be worked
// out before shown is overwritten, since it depends on the sign having been visible.
void FullStorageWarning::Animate(float to) {
    fading = fading || (shown && !(to > 0.0f));
    shown = to > 0.0f;
    Tweens& tweens = GetEngine().System<Tweens>();
    // A storage filled and emptied in quick turns: the latest call wins.
    if (CanvasGroup* g = group.Get()) {
        tweens.KillTweensOf(g);
        tweens.DOFade(*g, to, kFadeSeconds);
    }
    if (Image* i = image.Get()) {
        tweens.KillTweensOf(&i->GetTransform());
        tweens.DOScale(i->GetTransform(), to, kPopSeconds).SetEase(Ease::OutBack);
    }
}

}  // namespace nw
