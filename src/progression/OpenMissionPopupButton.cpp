/*
 * Opens the mission popup on a tap and lets other code show or hide the button through Active.
 * Start shows it, so a hidden state set before Start does not last.
 */
#include "OpenMissionPopupButton.h"

#include "MissionPopup.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"

namespace nw {

void OpenMissionPopupButton::VisitFields(FieldVisitor& v) {
    v("canvasGroup", canvasGroup);
    v("button", button);
}

void OpenMissionPopupButton::Awake() {
    if (Button* open = button.Get()) {
        openSubscription = open->onClick.Subscribe(*this, [] {
            if (MissionPopup* popup = MissionPopup::Instance()) popup->Show();
        });
    }
}

void OpenMissionPopupButton::Start() {
    Active(true);
}

void OpenMissionPopupButton::OnDestroy() {
    openSubscription.Reset();
}

void OpenMissionPopupButton::Active(bool on) {
    CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) return;
    // The group's whole object is switched along with its alpha and raycasts, so all three agree
    // after each call.
    group->GetGameObject().SetActive(on);
    group->alpha = on ? 1.0f : 0.0f;
    group->blocksRaycasts = on;
}

}  // namespace nw
