#include "ViewFacing.h"

#include "Camera.h"
#include "GameObject.h"
#include "Transform.h"

namespace nw {

void ViewFacing::Face(Transform& target) {
    const Camera* camera = Camera::Main(target.GetGameObject().GetEngine());
    if (camera == nullptr) return;
    const Transform& eye = camera->GetTransform();
    const Quaternion view = eye.Rotation();
    const Vector3 position = target.Position();
    if (faced_ && view == view_ && position == position_) return;
    target.LookAt(eye.Forward() * 999.0f);
    faced_ = true;
    view_ = view;
    position_ = position;
}

}  // namespace nw
