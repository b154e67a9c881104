/*
 * Opens and closes the welcome screen and holds the tutorial off meanwhile. OpenAnimation marks
 * the screen open, fills in the points and starts the build-up; the close button leads to
 * CloseSequence, which takes the elements apart, marks the screen closed and, after a pause, hides
 * the container and turns the tutorial trigger back on. Opening and closing both stop the running
 * coroutines first, so that the two do not animate the same elements at once.
 */
#include "ScreenAfterReset.h"

#include "ElementAnimation.h"
#include "core/base/NumberFormatter.h"
#include "core/base/SavedGame.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/FieldVisitor.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/TextLabel.h"
#include "tutorial/TutorialManager.h"

namespace nw {

void ScreenAfterReset::VisitFields(FieldVisitor& v) {
    v("textureMaterial", textureMaterial);
    v("canvasGroup", canvasGroup);
    v("tweenableElements", tweenableElements);
    v("container", container);
    v("closeButton", closeButton);
    v("pointsText", pointsText);
}

void ScreenAfterReset::Awake() {
    if (Button* button = closeButton.Get()) {
        closeTapped = button->onClick.Subscribe(*this, [this] { CloseAnimation(); });
    }
}

void ScreenAfterReset::OnDestroy() {
    // Gone with its scene while open, it must not hold the next scene's tutorial off for ever.
    if (isOpen) SetOpen(false);
}

// Keeps the member and the flag shared through TutorialManager in step, so isOpen should be
// changed only through here.
void ScreenAfterReset::SetOpen(bool open) {
    isOpen = open;
    TutorialManager::afterResetScreenOpen.Set(open);
}

void ScreenAfterReset::OpenAnimation() {
    SetOpen(true);
    // StopAllCoroutines below can cut off a CloseSequence before it clears this flag, and
    // CloseAnimation would then ignore the close button.
    closing = false;
    if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->ToggleTutorialTrigger(false);
    StopAllCoroutines();
    const SavedGame* saved = SavedGame::Current();
    if (TextLabel* label = pointsText.Get(); label != nullptr && saved != nullptr) {
        label->text = "+ " + NumberFormatter::Format(saved->Player_Data().prestigePointsInPreviousRun,
                                                     NumberFormat::Value);
    }
    if (GameObject* screen = container.Get()) screen->SetActive(true);
    if (CanvasGroup* group = canvasGroup.Get()) group->alpha = 1.0f;
    ElementAnimation::HideAll(tweenableElements);
    StartCoroutine(ElementAnimation::BuildUp(GetEngine(), tweenableElements,
                                             ElementAnimation::Rest::OwnRotation, waitTime));
}

void ScreenAfterReset::CloseAnimation() {
    // A second tap while it closes changes nothing.
    if (!isOpen || closing) return;
    closing = true;
    StopAllCoroutines();
    StartCoroutine(CloseSequence());
}

Task ScreenAfterReset::CloseSequence() {
    co_await ElementAnimation::TakeApart(GetEngine(), canvasGroup.Get(), tweenableElements, waitTime);
    // From here on the cleared isOpen turns taps away, so `closing` can be reset before the pause.
    // Opening again during the pause stops this coroutine, which keeps it from hiding the
    // container of the reopened screen.
    SetOpen(false);
    closing = false;
    co_await WaitSeconds{kReleaseSeconds};
    if (GameObject* screen = container.Get()) screen->SetActive(false);
    if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->ToggleTutorialTrigger(true);
}

}  // namespace nw
