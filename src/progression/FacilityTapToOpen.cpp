/*
 * Opens the upgrade screen for a tapped facility, unless the tap landed on UI, the camera is being
 * controlled, or the facility's area is missing or locked.
 */
#include "FacilityTapToOpen.h"

#include "UpgradesManager.h"
#include "camera_input/CameraController.h"
#include "camera_input/UIChecker.h"
#include "platform/GameObject.h"
#include "production/Facility.h"

namespace nw {

void FacilityTapToOpen::VisitFields(FieldVisitor& v) {
    v("facility", facility);
}

void FacilityTapToOpen::OnTap() {
    // An assigned facility wins over one found on this object; with neither, the tap does nothing.
    const Facility* tapped = facility ? facility.Get() : GetGameObject().GetComponent<Facility>();
    if (tapped == nullptr || UIChecker::IsOverUI()) return;
    const CameraController* camera = CameraController::Instance();
    if (camera != nullptr && camera->IsBeingControlled()) return;
    const GameArea* area = tapped->parentArea.Get();
    if (area == nullptr || !area->IsUnlocked()) return;
    if (UpgradesManager* upgrades = UpgradesManager::Instance()) upgrades->OpenFacilityScreen(*tapped);
}

}  // namespace nw
