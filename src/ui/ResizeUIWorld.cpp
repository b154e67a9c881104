#include "ResizeUIWorld.h"

#include <algorithm>
#include <cmath>

#include "camera_input/CameraController.h"
#include "platform/Camera.h"
#include "platform/Transform.h"

namespace nw {

void ResizeUIWorld::VisitFields(FieldVisitor& v) {
    v("maxSize", maxSize);
    v("minSize", minSize);
    v("maxOrthoSize", maxOrthoSize);
}

void ResizeUIWorld::Awake() {
    myScale = maxSize;
    zoomed = CameraController::ChangingOrthoSize.Subscribe(*this, [this](float size) { Resize(size); });
}

// The camera tells its size only when it changes, so a label made later reads it once.
void ResizeUIWorld::Start() {
    if (const Camera* camera = Camera::Main(GetEngine()); camera != nullptr && CameraController::Instance())
        Resize(camera->orthographicSize);
}

void ResizeUIWorld::OnDestroy() {
    zoomed.Reset();
}

void ResizeUIWorld::Resize(float orthoSize) {
    if (!std::isfinite(orthoSize) || !(maxOrthoSize > 0.0f)) return;
    const float scale = std::clamp(myScale * orthoSize / maxOrthoSize, std::min(minSize, maxSize), maxSize);
    // The size comes every frame; a scale set again for nothing would make the label's pose stale.
    if (GetTransform().LocalScale() != Vector3(scale)) GetTransform().SetLocalScale(Vector3(scale));
}

}  // namespace nw
