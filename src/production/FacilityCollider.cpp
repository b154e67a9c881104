/*
 * Turns a tap on a facility into either a focus or a boost of its area. OnTap drops taps that
 * belong to a camera drag, to the UI or to a locked area, then calls Focus on the first tap and
 * the area's Tapping on later ones. Focus and UnFocus keep isFocus and the ground marker in step,
 * and Focus also moves the camera and the tab bar.
 */
#include "FacilityCollider.h"

#include "Facility.h"
#include "camera_input/CameraController.h"
#include "camera_input/UIChecker.h"
#include "core/base/GameArea.h"
#include "platform/GameObject.h"
#include "progression/base/FacilityUpgradeViews.h"
#include "progression/base/UpgradeHost.h"
#include "tutorial/TutorialManager.h"
#include "ui/base/TabBar.h"

namespace nw {

void FacilityCollider::VisitFields(FieldVisitor& v) {
    v("facility", facility);
    v("selectedFaciliyFx", selectedFaciliyFx);
}

Facility* FacilityCollider::TheFacility() const {
    if (Facility* set = facility.Get()) return set;
    return GetGameObject().GetComponent<Facility>();
}

void FacilityCollider::OnTap() {
    // The finger that lifts here may have been dragging the view.
    if (CameraController::IsMoving.Get()) return;
    Facility* tapped = TheFacility();
    GameArea* area = tapped != nullptr ? tapped->parentArea.Get() : nullptr;
    if (area == nullptr || !area->IsUnlocked() || UIChecker::IsOverUI()) return;
    if (!isFocus) {
        Focus(true, false);
        return;
    }
    const TutorialManager* tutorial = TutorialManager::Instance();
    // During the tutorial a tap on a focused facility does nothing; a missing tutorial manager
    // counts as no tutorial.
    if (tutorial == nullptr || !tutorial->IsDuringTutorial()) area->Tapping();
}

void FacilityCollider::Focus(bool centerCamera, bool /*zoomIn*/) {
    if (isFocus) return;
    Facility* focused = TheFacility();
    // The general unfocus runs before this collider is marked, so it cannot undo the focus set
    // below.
    if (UpgradeHost* host = UpgradeHost::Current()) host->UnfocusAllFacilities();
    ShowSelectedFx(true);
    isFocus = true;

    if (CameraController* camera = centerCamera ? CameraController::Instance() : nullptr) {
        // The callback holds a Ref and tests it when it runs, because the camera may be gone by
        // then.
        const Ref<CameraController> cameraRef(camera);
        camera->CenterAt(GetTransform().Position(), true, 0.0f, [cameraRef] {
            if (cameraRef) cameraRef->isEnabled = true;
        });
    }

    GameArea* area = focused != nullptr ? focused->parentArea.Get() : nullptr;
    // A null facility also gives a null area, so past this return focused can be dereferenced.
    if (area == nullptr) return;
    TabBar* bar = TabBar::Current();
    if (!area->IsFocused()) {
        if (bar != nullptr) {
            bar->SelectTab(area->Index(), false);
        } else if (UpgradeHost* host = UpgradeHost::Current()) {
            // Without a tab bar the area is still the one in focus.
            host->FocusArea(area->Index(), false);
        }
    }
    // A facility without upgrades has no page to turn to.
    const SpotUnlockScreen* screen = focused->facilityUpgradesScreen.Get();
    if (bar != nullptr && screen != nullptr) bar->SnapToSection(screen->Index());
}

void FacilityCollider::UnFocus() {
    isFocus = false;
    ShowSelectedFx(false);
}

void FacilityCollider::ShowSelectedFx(bool active) {
    if (GameObject* marker = selectedFaciliyFx.Get()) marker->SetActive(active);
}

}  // namespace nw
