/*
 * Turns held keys into panning and zooming of the CameraController instance once per frame. Update
 * checks that the controller exists and is enabled and that the frame time is usable, then pans,
 * zooms and handles Home, in that order. Panning writes the controller's position directly, while
 * zooming and centring go through the controller's own methods.
 */
#include "KeyboardCamera.h"

#include <algorithm>
#include <cmath>

#include "CameraController.h"
#include "core/base/GameArea.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/FieldVisitor.h"
#include "platform/GameObject.h"
#include "platform/Input.h"

namespace nw {

void KeyboardCamera::VisitFields(FieldVisitor& v) {
    v("panSpeed", panSpeed);
    v("zoomPerSecond", zoomPerSecond);
}

void KeyboardCamera::Update() {
    CameraController* controller = CameraController::Instance();
    if (controller == nullptr || !controller->isEnabled) return;
    const Input& input = GetEngine().System<Input>();
    const float deltaTime = GetEngine().Time().deltaTime;
    if (!std::isfinite(deltaTime) || deltaTime < 0.0f) return;
    Pan(*controller, deltaTime);
    // Minus counts as positive and Plus as negative, so holding both cancels out. At the default 8
    // per second, a 0.02 s frame passes 0.16 to ZoomCamera.
    const float zoom = (input.GetKey(Key::Minus) ? 1.0f : 0.0f) - (input.GetKey(Key::Plus) ? 1.0f : 0.0f);
    if (zoom != 0.0f) controller->ZoomCamera(zoom * zoomPerSecond * deltaTime, 1.0f);
    if (input.GetKeyDown(Key::Home)) CenterOnFocusedArea(*controller);
}

void KeyboardCamera::Pan(CameraController& controller, float deltaTime) {
    const Input& input = GetEngine().System<Input>();
    const auto held = [&input](Key a, Key b) { return input.GetKey(a) || input.GetKey(b) ? 1.0f : 0.0f; };
    const float right = held(Key::Right, Key::D) - held(Key::Left, Key::A);
    const float forward = held(Key::Up, Key::W) - held(Key::Down, Key::S);
    // Opposite keys held together also end here. Without this return, normalising the zero vector
    // below would give NaN.
    if (right == 0.0f && forward == 0.0f) return;
    const Camera* camera = controller.cam ? controller.cam.Get() : Camera::Main(GetEngine());
    const float size = camera != nullptr && camera->orthographic ? camera->orthographicSize : 10.0f;
    const Transform* axes = controller.direction ? &controller.direction->GetTransform() : nullptr;
    const Vector3 forwardAxis = axes != nullptr ? axes->Forward() : Vector3(0.0f, 0.0f, 1.0f);
    const Vector3 rightAxis = axes != nullptr ? axes->Right() : Vector3(1.0f, 0.0f, 0.0f);
    // Diagonals are no faster than straight moves.
    const Vector2 way = glm::normalize(Vector2(right, forward));
    // With panSpeed 1, orthographic size 5 and a 0.02 s frame the step is 0.1 world units. A
    // perspective or absent camera counts as size 10.
    const float step = panSpeed * size * deltaTime;
    Transform& rig = controller.GetTransform();
    Vector3 position = rig.Position() + (rightAxis * way.x + forwardAxis * way.y) * step;
    if (!std::isfinite(position.x) || !std::isfinite(position.z)) return;
    position.x = std::clamp(position.x, controller.minX, controller.maxX);
    position.z = std::clamp(position.z, controller.minZ, controller.maxZ);
    rig.SetPosition(position);
}

void KeyboardCamera::CenterOnFocusedArea(CameraController& controller) {
    const GameArea* target = nullptr;
    for (const GameArea* area : GetEngine().FindObjectsOfType<GameArea>()) {
        if (area->IsFocused()) {
            target = area;
            break;
        }
        // Kept only as a fallback: the search goes on, and a focused area found later replaces it.
        if (area->Index() == 0 && target == nullptr) target = area;
    }
    if (target == nullptr) return;
    // The callback tests this Ref before use, so a controller destroyed before the call is
    // skipped.
    Ref<CameraController> handle(&controller);
    controller.CenterAt(target->GetTransform().Position(), true, 0.0f, [handle] {
        if (handle) handle->ToggleCameraControl(true);
    });
}

}  // namespace nw
