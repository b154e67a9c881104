/*
 * Shows a boost offer and, once its button is tapped, plays a short wait before raising the event
 * that accepts it. Show stores the offer, which both the description and the final event read.
 * WatchRv starts the Watch coroutine, which locks the button, shows the loading object for a
 * moment, hides the popup and then calls Reward.
 */
#include "FlyingBoostPopup.h"

#include <fmt/core.h>

#include "core/base/NumberFormatter.h"
#include "core/base/SavedGame.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Haptics.h"
#include "platform/Image.h"
#include "platform/TextLabel.h"
#include "progression/Popup.h"

namespace nw {

void FlyingBoostPopup::VisitFields(FieldVisitor& v) {
    v("popup", popup);
    v("description", description);
    v("icon", icon);
    v("loadingButton", loadingButton);
    v("button", button);
    v("closeButton", closeButton);
    v("flyingBoostData", flyingBoostData);
}

void FlyingBoostPopup::Awake() {
    if (Button* watch = button.Get()) watchTapped = watch->onClick.Subscribe(*this, [this] { WatchRv(); });
    if (Button* close = closeButton.Get()) closeTapped = close->onClick.Subscribe(*this, [this] { Hide(); });
}

void FlyingBoostPopup::OnDestroy() {
    watchTapped.Reset();
    closeTapped.Reset();
}

void FlyingBoostPopup::Show(const FlyingBoostData& data) {
    // Stored before anything else because UpdateContent builds its text from the member, not from
    // the argument.
    flyingBoostData = data;
    if (Popup* panel = popup.Get()) panel->Show();
    // Watch leaves the button locked when it ends, so without this a second offer could not be
    // accepted.
    if (Button* watch = button.Get()) watch->interactable = true;
    if (GameObject* loading = loadingButton.Get()) loading->SetActive(false);
    UpdateContent();
}

void FlyingBoostPopup::UpdateContent() {
    TextLabel* label = description.Get();
    if (label == nullptr) return;
    label->text =
        fmt::format("Multiply your gains by {}x for {}", flyingBoostData.multiplier,
                    NumberFormatter::Format(flyingBoostData.originalDuration, NumberFormat::Time, true));
}

void FlyingBoostPopup::Hide() {
    if (Popup* panel = popup.Get()) panel->Hide();
}

void FlyingBoostPopup::WatchRv() {
    // The button stops taking taps at once, so a second quick tap starts nothing.
    Button* watch = button.Get();
    // A missing button does not block the call; only one that is present and locked does.
    if (watch != nullptr && !watch->interactable) return;
    StartCoroutine(Watch());
    if (SavedGame::HapticsOn()) GetEngine().GetHaptics().Pulse(HapticType::MediumImpact);
}

Task FlyingBoostPopup::Watch() {
    if (Button* watch = button.Get()) watch->interactable = false;
    if (GameObject* loading = loadingButton.Get()) loading->SetActive(true);
    // The loading object stays for 0.8 seconds and another 0.2 pass before the popup closes, so
    // the boost is accepted about one second after the tap.
    co_await WaitSeconds{Loading_Seconds};
    if (GameObject* loading = loadingButton.Get()) loading->SetActive(false);
    co_await WaitSeconds{Closing_Seconds};
    // The popup is told to hide before the event goes out, so listeners run after that call.
    Hide();
    Reward();
}

void FlyingBoostPopup::Reward() {
    // Carries the offer as it is stored at this moment, so flyingBoostData has to stay unchanged
    // while Watch is waiting.
    BoostAccepted.Raise(flyingBoostData);
}

}  // namespace nw
