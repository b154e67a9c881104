/*
 * Ties the mission list's buttons to their missions and claims rewards in bulk. MissionManager
 * hands over each mission with its index during setup and calls ToggleClaimAll whenever it looks
 * for waiting rewards. The popup keeps no mission state itself: it reaches each mission through
 * the weak link in its button.
 */
#include "MissionPopup.h"

#include <fmt/format.h>

#include "Mission.h"
#include "MissionButton.h"
#include "MissionManager.h"
#include "Popup.h"
#include "XPBar.h"
#include "core/base/SavedGame.h"
#include "platform/Button.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Haptics.h"
#include "platform/RectTransform.h"

namespace nw {

void MissionPopup::VisitFields(FieldVisitor& v) {
    v("popup", popup);
    v("claimAll", claimAll);
    v("missionButtonPrefab", missionButtonPrefab);
    v("scrollContent", scrollContent);
    v("missionButtons", missionButtons, {.maxLength = 1024});
    v("xPBar", xPBar);
    v("closeButton", closeButton);
}

void MissionPopup::Awake() {
    if (Button* all = claimAll.Get())
        claimAllSubscription = all->onClick.Subscribe(*this, [this] { ClaimAll(); });
    if (Button* close = closeButton.Get())
        closeSubscription = close->onClick.Subscribe(*this, [this] { Hide(); });
}

void MissionPopup::OnDestroy() {
    claimAllSubscription.Reset();
    closeSubscription.Reset();
}

void MissionPopup::CreateButtons(int index, const std::shared_ptr<Mission>& mission) {
    MissionButton* button =
        index >= 0 && index < static_cast<int>(missionButtons.size()) ? missionButtons[index].Get() : nullptr;
    // An index outside the list and an empty slot end the same way: the mission keeps running and
    // counting without a button.
    if (button == nullptr) {
        Debug::LogWarning(fmt::format("MissionPopup: no button for mission {}; it is not shown", index));
        return;
    }
    mission->myMissionButton = Ref<MissionButton>(button);
    button->Setup(mission);
}

void MissionPopup::ToggleClaimAll() {
    Button* all = claimAll.Get();
    if (all == nullptr) return;
    all->interactable = false;
    for (const Ref<MissionButton>& handle : missionButtons) {
        const MissionButton* button = handle.Get();
        const std::shared_ptr<Mission> mission = button != nullptr ? button->myMission.lock() : nullptr;
        // Missions take buttons from index 0 upwards, so the first one without a live mission ends
        // the scan. With five missions and eight buttons it goes no further than index 5.
        if (!mission) break;
        if (mission->Claimable()) {
            all->interactable = true;
            break;
        }
    }
}

void MissionPopup::ClaimAll() {
    for (const Ref<MissionButton>& handle : missionButtons) {
        // Claim checks the target itself, so every button can be asked. Each gives one level per
        // pass: a counter of 30 against targets 10, 20 and 40 pays the first level now and the
        // second on the next tap, which is why claim-all is worked out again afterwards.
        if (MissionButton* button = handle.Get()) button->Claim();
    }
    ToggleClaimAll();
}

void MissionPopup::Show() {
    if (Popup* panel = popup.Get()) panel->Show();
    if (XPBar* bar = xPBar.Get()) bar->UpdateUI();
    if (SavedGame::HapticsOn()) GetEngine().GetHaptics().Pulse(HapticType::MediumImpact);
}

void MissionPopup::Hide() {
    if (MissionManager* manager = MissionManager::Instance()) manager->HasRewardAvailable();
    if (Popup* panel = popup.Get()) panel->Hide();
}

}  // namespace nw
