/*
 * Flips the saved haptics setting on a tap and draws the icon to match. Redraw reads the state
 * back from SavedGame each time, so the component keeps no copy that could disagree with the
 * record.
 */
#include "HapticsButton.h"

#include "core/base/SavedGame.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"

namespace nw {

void HapticsButton::VisitFields(FieldVisitor& v) {
    v("buttonIcon", buttonIcon);
    v("button", button);
    v("hapticsOnSprite", hapticsOnSprite);
    v("hapticsOffSprite", hapticsOffSprite);
}

void HapticsButton::Awake() {
    if (Button* target = button.Get()) tapped = target->onClick.Subscribe(*this, [this] { ToggleHaptics(); });
}

void HapticsButton::Start() {
    Redraw();
}

void HapticsButton::OnDestroy() {
    tapped.Reset();
}

void HapticsButton::ToggleHaptics() {
    SavedGame::ToggleHaptics();
    Redraw();
}

void HapticsButton::Redraw() {
    const SavedGame* saved = SavedGame::Current();
    // Without a saved game, haptics count as on.
    const bool on = saved == nullptr || saved->Player_Data().hapticsOn;
    if (Image* icon = buttonIcon.Get()) icon->sprite = on ? hapticsOnSprite : hapticsOffSprite;
    // Tested after the toggle has been applied, so switching off gives no pulse.
    if (on) GetEngine().GetHaptics().Pulse(HapticType::MediumImpact);
}

}  // namespace nw
