/*
 * Turns a transform along the main camera's view and remembers both poses to skip needless turns.
 */
#include "ViewFacing.h"

#include "Camera.h"
#include "GameObject.h"
#include "Transform.h"

namespace nw {

void ViewFacing::Face(Transform& target) {
    const Camera* camera = Camera::Main(target.GetGameObject().GetEngine());
    if (camera == nullptr) return;
    const Transform& eye = camera->GetTransform();
    if (camera == camera_ && eye.WorldVersion() == cameraVersion_ && target.WorldVersion() == targetVersion_)
        return;
    target.LookAt(eye.Forward() * 999.0f);
    camera_ = camera;
    cameraVersion_ = eye.WorldVersion();
    // Read after LookAt, so that the turn itself does not count as a change next time.
    targetVersion_ = target.WorldVersion();
}

}  // namespace nw
