/*
 * Runs an area from locked through building to unlocked, and handles its focus and tap boost.
 * SetupData restores the saved state; after that, deliveries from the area's builder raise
 * blocksDelivered until CanBeUnlocked holds and the purchase icon appears, and FullUnlock opens
 * the area together with its group. Taps first focus an open area and then raise a boost that
 * FixedUpdate lets fade. The HUD, tab bar, upgrade host, camera and analytics are looked up on use
 * and may be absent.
 */
#include "AreaManager.h"

#include <algorithm>
#include <string>

#include <fmt/core.h>

#include "AreaBuilder.h"
#include "BuyAreaButton.h"
#include "PyramidLayers.h"
#include "camera_input/CameraController.h"
#include "camera_input/UIChecker.h"
#include "core/base/PerkBonuses.h"
#include "core/base/SavedGame.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "progression/base/UpgradeHost.h"
#include "services/AnalyticsManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/base/HeadsUpDisplay.h"
#include "ui/base/TabBar.h"

namespace nw {

namespace {

float TapBoostPerk() {
    const PerkBonuses* perks = PerkBonuses::Current();
    return perks != nullptr ? perks->TapBoost() : 0.0f;
}

void RefreshWorkerCount() {
    if (HeadsUpDisplay* hud = HeadsUpDisplay::Current()) hud->UpdateWorkerText();
}

}  // namespace

// The perk is a percentage that scales the ceiling and the step alike. At 0 they are 1.5 and 0.2;
// at 20 they are 1.5 + 20 * 1.5 / 100 = 1.8 and 0.24.
float AreaManager::maxTapBoost() const { return 1.5f + TapBoostPerk() * 1.5f / 100.0f; }

float AreaManager::TapBoostStep() const { return 0.2f + TapBoostPerk() * 0.2f / 100.0f; }

void AreaManager::Awake() {
    // Claims the area, so that Area::Manager finds this manager directly and need not search the
    // parents.
    if (area) area->parentManager = Ref<AreaManager>(this);
}

void AreaManager::Start() {
    if (BuyAreaButton* icon = button.Get()) icon->Setup(*this);
}

void AreaManager::VisitFields(FieldVisitor& v) {
    v("areaInfo", areaInfo);
    v("anim", anim);
    v("areaSocket", areaSocket);
    v("activeObjects", activeObjects, {.maxLength = 256});
    v("areaBuilder", areaBuilder);
    v("area", area);
    v("effects", effects, {.maxLength = 256});
    v("button", button);
    v("builderPrice", builderPrice, {.min = 0.0});
    // Zero is within the range, and UpdatePyramid treats it as a finished pyramid.
    v("blocksNeeded", blocksNeeded, {.min = 0, .max = 100000000});
    v("pyramidLayers", pyramidLayers);
    v("focusFx", focusFx);
    v("unlockEffect", unlockEffect);
    v("houseSpawn", houseSpawn);
    v("groupedAreaManagers", groupedAreaManagers, {.maxLength = 64});
    v("tapDelayTime", tapDelayTime, {.min = 0.0, .max = 3600.0});
    v("tapCountForTutorial", tapCountForTutorial, {.min = 0, .max = 1000});
    v("tapBoostFx", tapBoostFx);
}

// --- Load and state changes ----------------------------------------------------------------------

void AreaManager::SetupData(const AreaData* data) {
    // Comes before the early returns below, so upgrades are restored for a locked area too, and
    // reset when there is no saved data.
    LoadUpgrades(data);
    if (data != nullptr) {
        // A negative saved count is raised to 0.
        blocksDelivered = std::max(0, data->blocksDelivered);
        if (data->isUnlocked) {
            // The workers are loaded first because QuickUnlock ends by refreshing the worker text.
            // The unlocked state is also tested before the building state, so an area saved with
            // both flags opens and does not wake its builder.
            if (area) area->LoadFacilities(*data);
            QuickUnlock();
            return;
        }
        if (data->isBuilding) {
            StartBuilding();
            return;
        }
    }
    if (PyramidLayers* layers = pyramidLayers.Get()) layers->GetGameObject().SetActive(false);
}

void AreaManager::LoadUpgrades(const AreaData* data) {
    // Reset first, so that without saved data nothing from an earlier load remains.
    upgradesInfo = AreaUpgradeInfo{};
    if (data == nullptr) return;
    upgradesInfo = data->areaStats.upgradesInfo;
    upgradesInfo.Load(*this);
}

void AreaManager::QuickUnlock() {
    std::vector<const AreaManager*> visited;
    UnlockGroup(false, visited);
}

void AreaManager::FullUnlock() {
    std::vector<const AreaManager*> visited;
    UnlockGroup(true, visited);
}

void AreaManager::UnlockGroup(bool full, std::vector<const AreaManager*>& visited) {
    // Groups may refer back to each other. If A lists B and B lists A, opening A opens B, and B's
    // call back to A ends here; without the list the recursion would not stop.
    if (std::find(visited.begin(), visited.end(), this) != visited.end()) return;
    visited.push_back(this);
    if (full) {
        FullUnlockSelf();
    } else {
        QuickUnlockSelf();
    }
    // The area marks itself unlocked before this recursion, so when it asks the host about the
    // next area below, it and the areas it has reached are already open.
    for (const Ref<AreaManager>& grouped : groupedAreaManagers) {
        if (AreaManager* other = grouped.Get()) other->UnlockGroup(full, visited);
    }
    if (!full) {
        RefreshWorkerCount();
        return;
    }
    if (PyramidLayers* layers = pyramidLayers.Get()) layers->GetGameObject().SetActive(false);
    if (BuyAreaButton* icon = button.Get()) icon->TurnOffAreaIcon();
    RefreshWorkerCount();
    if (UpgradeHost* host = UpgradeHost::Current()) host->CheckNextAreaToUnlock();
    // Only areas 1 and 2 report a level start, as levels 4 and 5. Quick unlocks have returned
    // above, so restoring a save sends no such event.
    if (ind == 1 || ind == 2) {
        const int levelId = ind == 1 ? 4 : 5;
        if (AnalyticsManager* analytics = AnalyticsManager::Instance())
            analytics->FireOrcaAnalyticsEvent(AnalyticType::Start, levelId, "Level", levelId);
    }
}

void AreaManager::QuickUnlockSelf() {
    // Switches the animator off where FullUnlockSelf triggers it, so a restored area appears open
    // without the purchase animation or the unlock effect.
    if (Animator* animator = anim.Get()) animator->SetEnabled(false);
    for (const Ref<GameObject>& effect : effects) {
        if (GameObject* object = effect.Get()) object->SetActive(false);
    }
    if (GameObject* socket = areaSocket.Get()) socket->SetActive(true);
    for (const Ref<GameObject>& content : activeObjects) {
        if (GameObject* object = content.Get()) object->SetActive(true);
    }
    if (PyramidLayers* layers = pyramidLayers.Get()) layers->GetGameObject().SetActive(false);
    isUnlocked = true;
    if (AreaBuilder* builder = areaBuilder.Get()) builder->Disable();
}

void AreaManager::FullUnlockSelf() {
    // The purchase is recorded before the builder's save, so a quit right after it keeps the area.
    isUnlocked = true;
    if (AreaBuilder* builder = areaBuilder.Get()) builder->Disable();
    if (Animator* animator = anim.Get()) animator->SetTrigger("Click");
    for (const Ref<GameObject>& effect : effects) {
        if (GameObject* object = effect.Get()) object->SetActive(false);
    }
    if (GameObject* socket = areaSocket.Get()) socket->SetActive(true);
    for (const Ref<GameObject>& content : activeObjects) {
        if (GameObject* object = content.Get()) object->SetActive(true);
    }
    if (ParticleSystem* effect = unlockEffect.Get()) effect->Play();
}

void AreaManager::StartBuilding() {
    isBuilding = true;
    // Shows the pyramid at the height of the blocks delivered so far, which after a load may
    // already be above zero.
    UpdatePyramid();
    if (AreaBuilder* builder = areaBuilder.Get()) builder->Activate();
}

void AreaManager::DeliverBlocks() {
    AreaBuilder* builder = areaBuilder.Get();
    if (builder == nullptr) return;
    // The total may pass the target: with 100 needed and 30 per delivery it goes 30, 60, 90, 120,
    // and the fourth delivery brings up the icon and rests the builder. UpdateLayers then receives
    // 1.2, as the fraction is not capped here.
    blocksDelivered += builder->blocksPerDeliver;
    UpdatePyramid();
    if (!CanBeUnlocked()) return;
    if (BuyAreaButton* icon = button.Get()) icon->ShowAreaButton();
    builder->Deactivate();
}

void AreaManager::UpdatePyramid() {
    PyramidLayers* layers = pyramidLayers.Get();
    if (layers == nullptr) return;
    layers->GetGameObject().SetActive(true);
    // Nothing left to deliver is a finished pyramid, never a division by zero.
    const float fraction = blocksNeeded <= 0 ? 1.0f
                                             : static_cast<float>(blocksDelivered) /
                                                   static_cast<float>(blocksNeeded);
    layers->UpdateLayers(fraction);
}

// An area may start once the one before it is unlocked. Without a host to ask, only index 0 or
// below may start.
bool AreaManager::CanStartBuilding() const {
    if (isUnlocked) return false;
    const UpgradeHost* host = UpgradeHost::Current();
    return host == nullptr ? ind <= 0 : host->GetUnlock(ind - 1);
}

// An area without a builder needs no blocks. The price is not looked at here.
bool AreaManager::CanBeUnlocked() const { return !areaBuilder || blocksDelivered >= blocksNeeded; }

void AreaManager::CheckAreaCompletion() {
    if (!area || !area->IsComplete()) return;
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    if (analytics == nullptr) return;
    // Areas 0, 1 and 2 report levels 2, 6 and 10, and others report 0. The index counts from 0
    // while the event names count from 1.
    const int levelId = ind == 0 ? 2 : ind == 1 ? 6 : ind == 2 ? 10 : 0;
    analytics->FireOrcaAnalyticsEvent(AnalyticType::Complete, levelId,
                                      fmt::format("Milestone Laundry {} Fully Unlocked", ind + 1), 1);
    analytics->FireOrcaAnalyticsEvent(AnalyticType::Fail, 12, fmt::format("Milestone Laundry{}_fullUnlocked", ind + 1),
                                      1);
}

// --- Focus and the tap boost ---------------------------------------------------------------------

void AreaManager::Focus(bool centerCam) {
    // Focusing an area that already has the focus changes nothing, so the camera is not centred
    // again.
    if (isFocus) return;
    if (UpgradeHost* host = UpgradeHost::Current()) {
        host->UnfocusAllAreas();
        host->UnfocusAllFacilities();
    }
    // Set after the host has cleared the other areas' focus, so this area ends up as the focused
    // one.
    isFocus = true;
    if (CameraController* camera = centerCam ? CameraController::Instance() : nullptr) {
        // The callback may run after the camera is gone, so it holds a Ref that it can test and
        // not a bare pointer.
        Ref<CameraController> cameraRef(camera);
        camera->CenterAt(GetTransform().Position(), true, 0.0f, [cameraRef] {
            if (cameraRef) cameraRef->isEnabled = true;
        });
    }
    // This area's own tab: tab 0 would show the first area's screens for every area.
    if (TabBar* tabs = TabBar::Current()) tabs->SelectTab(Index(), false);
}

void AreaManager::OnTap() {
    if (CameraController::IsMoving.Get() || !isUnlocked) return;
    if (UIChecker::IsOverUI()) return;
    // The first tap on an open area focuses it and later ones boost it. While a tutorial runs, a
    // tap on a focused area does nothing here.
    if (isFocus) {
        const TutorialManager* tutorial = TutorialManager::Instance();
        if (tutorial == nullptr || !tutorial->IsDuringTutorial()) Tapping();
        return;
    }
    const UpgradeHost* host = UpgradeHost::Current();
    if (host == nullptr || host->CanFocus()) Focus(true);
}

void AreaManager::Tapping() {
    // Restarts the delay, so the boost begins to fade only when tapDelayTime has passed since the
    // last tap.
    currentTime = static_cast<float>(GetEngine().Time().time);
    // Without a perk, taps take the boost from 1 to 1.2, 1.4 and then 1.5, where the clamp holds
    // it.
    tapBoost_ = std::clamp(tapBoost_ + TapBoostStep(), 1.0f, maxTapBoost());
    ++tapCount;
    // Started only when it is not already playing, so quick taps do not restart it.
    if (ParticleSystem* fx = tapBoostFx.Get(); fx != nullptr && !fx->IsPlaying()) fx->Play();
}

void AreaManager::FixedUpdate() {
    const float now = static_cast<float>(GetEngine().Time().time);
    // Takes off one step per tapDelayTime, as each step restarts the delay: 1.5 falls to 1.3, 1.1
    // and then 1. The clamp lands on exactly 1, which ends the fading and lets the effect stop
    // below.
    if (tapBoost_ > 1.0f && now > currentTime + tapDelayTime) {
        currentTime = now;
        tapBoost_ = std::clamp(tapBoost_ - TapBoostStep(), 1.0f, maxTapBoost());
        if (tapCount > 0) --tapCount;
    }
    if (ParticleSystem* fx = tapBoostFx.Get(); tapBoost_ <= 1.0f && fx != nullptr && fx->IsPlaying()) fx->Stop();
}

void AreaManager::OnFinishedUpgrade(UpgradeType type) {
    switch (type) {
        case UpgradeType::proccessSpeed:
        case UpgradeType::gainsMultiply:
            if (area) area->ActivateVFX(type);
            break;
        case UpgradeType::offlineTime:
            // Goes through the host, unlike the speed and gains upgrades, whose effects belong to
            // this area alone.
            if (UpgradeHost* host = UpgradeHost::Current()) host->ActivateOfflineUpgradeFeedback();
            break;
        case UpgradeType::autoAscend:
            if (area) {
                area->ActivateVFX(type);
                // Brings the priest out first, then ends the work under way at each final delivery
                // facility of this area.
                area->EndWorkAtFacilityOfType(Facility::FacilityType::FinalDelivery);
            }
            break;
        default:
            break;
    }
}

}  // namespace nw
