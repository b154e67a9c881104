#include "FloorManager.h"

#include "camera_input/CameraController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TapRouter.h"

namespace nw {

Floor* FloorManager::CurrentFloor() const {
    if (currentFloor < 0 || currentFloor >= static_cast<int>(floorArray.size())) return nullptr;
    return floorArray[static_cast<std::size_t>(currentFloor)].Get();
}

void FloorManager::Awake() {
    for (std::size_t i = 0; i < floorArray.size(); ++i) {
        Floor* floor = floorArray[i].Get();
        if (floor == nullptr) continue;
        // The floors share one place on the map; only the camera's mask tells them apart.
        floor->GetTransform().SetPosition(Vector3(0.0f));
        floor->SetIndex(static_cast<int>(i));
    }
}

void FloorManager::Start() {
    UpdateFloor();
}

void FloorManager::AscendFloor() {
    if (currentFloor >= static_cast<int>(floorArray.size()) - 1) return;
    currentFloor += 1;
    UpdateFloor();
}

void FloorManager::DescendFloor() {
    if (currentFloor <= 0) return;
    currentFloor -= 1;
    UpdateFloor();
}

void FloorManager::UpdateFloor() {
    for (std::size_t i = 0; i < floorArray.size(); ++i) {
        Floor* floor = floorArray[i].Get();
        if (floor == nullptr) continue;
        if (static_cast<int>(i) == currentFloor) {
            floor->Activate();
        } else {
            floor->Deactivate();
        }
    }
    if (const Floor* floor = CurrentFloor()) {
        if (CameraController* camera = CameraController::Instance())
            camera->ChangeRenderLayer(floor->floorLayerMask);
        // Taps hit what is drawn: a hidden floor's broken machine keeps its collider but is out of reach.
        if (TapRouter* taps = GetEngine().FindSystem<TapRouter>()) taps->layerMask = floor->floorLayerMask;
    }
    UpdateMachineColliders.Raise();
}

}  // namespace nw
