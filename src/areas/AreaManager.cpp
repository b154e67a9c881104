#include "AreaManager.h"

#include "camera_input/CameraController.h"
#include "platform/GameObject.h"
#include "progression/base/UpgradeHost.h"
#include "ui/base/TabBar.h"

namespace nw {

void AreaManager::Awake() {
    if (area) area->parentManager = Ref<AreaManager>(this);
}

void AreaManager::Focus(bool centerCam) {
    if (isFocus) return;
    if (UpgradeHost* host = UpgradeHost::Current()) {
        host->UnfocusAllAreas();
        host->UnfocusAllFacilities();
    }
    isFocus = true;
    if (CameraController* camera = centerCam ? CameraController::Instance() : nullptr) {
        Ref<CameraController> cameraRef(camera);
        camera->CenterAt(GetTransform().Position(), true, 0.0f, [cameraRef] {
            if (cameraRef) cameraRef->isEnabled = true;
        });
    }
    // This area's own tab: tab 0 would show the first area's screens for every area.
    if (TabBar* tabs = TabBar::Current()) tabs->SelectTab(Index(), false);
}

void AreaManager::SetupData(const AreaData* data) {
    LoadUpgrades(data);
    if (data == nullptr) return;
    blocksDelivered = data->blocksDelivered;
    if (data->isUnlocked) {
        if (area) area->LoadFacilities(*data);
        QuickUnlock();
    } else if (data->isBuilding) {
        StartBuilding();
    }
}

void AreaManager::LoadUpgrades(const AreaData* data) {
    upgradesInfo = AreaUpgradeInfo{};
    if (data == nullptr) return;
    upgradesInfo = data->areaStats.upgradesInfo;
    upgradesInfo.Load(*this);
}

void AreaManager::QuickUnlock() {
    for (const Ref<GameObject>& effect : effects) {
        if (GameObject* object = effect.Get()) object->SetActive(false);
    }
    if (GameObject* socket = areaSocket.Get()) socket->SetActive(true);
    for (const Ref<GameObject>& content : activeObjects) {
        if (GameObject* object = content.Get()) object->SetActive(true);
    }
    isUnlocked = true;
    isBuilding = false;
}

void AreaManager::StartBuilding() {
    isBuilding = true;
}

}  // namespace nw
