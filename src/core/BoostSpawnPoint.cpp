/*
 * Works out whether the main camera sees this object's position and stores the answer, which holds
 * only until the camera or the point moves.
 */
#include "BoostSpawnPoint.h"

#include "platform/Camera.h"
#include "platform/Transform.h"

namespace nw {

void BoostSpawnPoint::VisitFields(FieldVisitor& v) {
    v("currentStatus", currentStatus);
}

void BoostSpawnPoint::UpdateStatus() {
    const Camera* camera = Camera::Main(GetEngine());
    if (camera == nullptr) {
        currentStatus = SpawnPointStatus::NotAvaiable;
        return;
    }
    const Vector3 viewport = camera->WorldToViewportPoint(GetTransform().Position());
    // The test on z is needed because a point behind the camera can still project between 0 and 1.
    const bool seen =
        viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f && viewport.z > 0.0f;
    currentStatus = seen ? SpawnPointStatus::Avaiable : SpawnPointStatus::NotAvaiable;
}

}  // namespace nw
