/*
 * Splits touch handling over two phases: Update records pinch distances, pointer positions and
 * press flags, and LateUpdate turns them into either a zoom or a move. accelX and accelZ carry the
 * glide from frame to frame. isZooming is raised in LateUpdate and lowered in Update, and blocks
 * moves while it is set. fovRelativeSpeed has to follow the field of view, so the code here that
 * changes one updates the other.
 */
#include "PinchAndZoomPerspective.h"

#include <algorithm>
#include <cmath>

#include "UIChecker.h"
#include "platform/Camera.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/PrimaryPointer.h"
#include "platform/Tweens.h"

namespace nw {

namespace {

constexpr float kMoveSeconds = 0.5f;

}  // namespace

void PinchAndZoomPerspective::VisitFields(FieldVisitor& v) {
    v("cam", cam);
    v("speed", speed);
    v("disaccelSpeed", disaccelSpeed, {.min = 0.0});
    v("camMaxAccel", camMaxAccel, {.min = 0.0});
    v("minPixelsToAccel", minPixelsToAccel, {.min = 0.0});
    v("zoomSpeed", zoomSpeed);
    v("minX", minX);
    v("minZ", minZ);
    v("minFOV", minFOV, {.min = 1.0, .max = 179.0});
    v("maxX", maxX);
    v("maxZ", maxZ);
    v("maxFOV", maxFOV, {.min = 1.0, .max = 179.0});
    v("isEnabled", isEnabled);
}

void PinchAndZoomPerspective::Awake() {
    // A second instance removes itself and must leave before it touches the camera.
    if (Instance() != this) {
        GetEngine().Destroy(*this);
        return;
    }
    const Camera* camera = cam.Get();
    if (camera == nullptr) {
        Debug::LogWarning(GetGameObject().Path() +
                          ": PinchAndZoomPerspective has no camera; it will not zoom");
        return;
    }
    // A field of view of 60 gives 0.6, so a narrower view pans more slowly.
    fovRelativeSpeed = camera->fieldOfView / 100.0f;
}

void PinchAndZoomPerspective::Start() {
    const Camera* camera = cam.Get();
    if (camera == nullptr) return;
    const Vector3 centre(static_cast<float>(camera->pixelWidth / 2),
                         static_cast<float>(camera->pixelHeight / 2),
                         camera->GetTransform().Forward().z * -10.0f);
    // CenterAt adds this offset to bring a point under the middle of the screen: with an offset of
    // -2 on x, a point at x = 5 sends the rig to x = 3.
    groundOffset = GetTransform().Position() - camera->ScreenToWorldPoint(centre);
}

void PinchAndZoomPerspective::Update() {
    const Input& input = GetEngine().System<Input>();
    if (input.TouchCount() == 2) {
        const Touch first = input.GetTouch(0);
        const Touch second = input.GetTouch(1);
        // Subtracting each finger's delta rebuilds last frame's positions, so the pinch needs no
        // stored start and gives a change per frame.
        oldDist = glm::distance(first.position - first.deltaPosition, second.position - second.deltaPosition);
        currentDist = glm::distance(first.position, second.position);
        lastScreenPos = first.position;
    } else if (isZooming && (input.TouchCount() == 0 ||
                             (input.TouchCount() == 1 && input.GetTouch(0).phase == TouchPhase::Ended))) {
        // Both fingers may lift in one frame: with none left the pinch is over too, or pans would
        // stay blocked until some later single finger lifted.
        isZooming = false;
    }
    const PrimaryPointer pointer = PrimaryPointer::Read(input);
    if (pointer.down) {
        // The flag is only raised here and is lowered on release, so a drag that starts on the
        // interface stays ignored after sliding off it.
        if (UIChecker::IsOverUI()) isInputOnUI = true;
        // A new press stops a glide still under way.
        accelX = 0.0f;
        accelZ = 0.0f;
        lastScreenPos = pointer.position;
        isPointerPressed = true;
    }
    if (pointer.held) currentScreenPos = pointer.position;
    if (pointer.up) {
        isInputOnUI = false;
        isPointerPressed = false;
    }
}

void PinchAndZoomPerspective::LateUpdate() {
    const Input& input = GetEngine().System<Input>();
    if (input.TouchCount() == 2) {
        // Fingers moving from 100 to 140 pixels apart give -40, which at the default zoomSpeed of
        // 0.1 narrows the view by 4 degrees.
        ZoomCamera(oldDist - currentDist, zoomSpeed);
        isZooming = true;
    } else if (!isPointerPressed || input.TouchCount() > 1) {
        MovePosition(0.0f, 0.0f);
    } else {
        // Last minus current makes the rig move against the finger: a drag 30 pixels to the right
        // gives x = -30.
        const Vector2 drag = lastScreenPos - currentScreenPos;
        MovePosition(drag.x, drag.y);
        // Uses up this frame's drag; otherwise the same movement would be applied again next
        // frame.
        lastScreenPos = currentScreenPos;
    }
}

void PinchAndZoomPerspective::ZoomCamera(float value, float zSpeed) {
    Camera* camera = cam.Get();
    if (!isEnabled || isInputOnUI || camera == nullptr) return;
    camera->fieldOfView = std::clamp(camera->fieldOfView + value * zSpeed, minFOV, maxFOV);
    fovRelativeSpeed = camera->fieldOfView / 100.0f;
}

void PinchAndZoomPerspective::MovePosition(float x, float z) {
    if (!isEnabled || isZooming || isInputOnUI) return;
    // Once a released glide has reached exactly zero, the rig's position is no longer written.
    if (!isPointerPressed && accelX == 0.0f && accelZ == 0.0f) return;
    if (std::abs(x) >= minPixelsToAccel) accelX += x;
    if (std::abs(z) >= minPixelsToAccel) accelZ += z;
    // With the defaults, a 25-pixel drag on one axis builds 25 and is cut to 5 here. In a 0.02 s
    // frame the decay below is then 0.1 while held and 0.02 after release.
    accelX = std::clamp(accelX, -camMaxAccel, camMaxAccel);
    accelZ = std::clamp(accelZ, -camMaxAccel, camMaxAccel);
    const float dt = GetEngine().Time().deltaTime;
    // Held, the finger drives and the glide only builds; released, the glide drives and dies away.
    const float decay = dt * disaccelSpeed * (isPointerPressed ? 5.0f : 1.0f);
    accelX = TowardsZero(accelX, decay);
    accelZ = TowardsZero(accelZ, decay);
    const float moveX = isPointerPressed ? x : accelX;
    const float moveZ = isPointerPressed ? z : accelZ;
    Transform& rig = GetTransform();
    // At a field of view of 60 and speed 1, a 0.02 s frame gives a scale of 0.012.
    const float scale = dt * fovRelativeSpeed * speed;
    Vector3 position = rig.Position() + rig.Forward() * (moveZ * scale) + rig.Right() * (moveX * scale);
    position.x = std::clamp(position.x, minX, maxX);
    position.z = std::clamp(position.z, minZ, maxZ);
    rig.SetPosition(position);
}

void PinchAndZoomPerspective::CenterAt(Vector3 point) {
    isEnabled = false;
    Transform& rig = GetTransform();
    // The rig keeps its current height; only x and z travel.
    const Vector3 target(point.x + groundOffset.x, rig.Position().y, point.z + groundOffset.z);
    GetEngine().System<Tweens>().DOMove(rig, target, kMoveSeconds).SetLink(*this);
}

void PinchAndZoomPerspective::ResetCameraZoom() {
    Camera* camera = cam.Get();
    if (camera == nullptr) return;
    const Ref<Camera> target(camera);
    // Both objects are held as Refs and tested on each step, because either could be destroyed
    // while the tween runs.
    const Ref<PinchAndZoomPerspective> self(this);
    GetEngine()
        .System<Tweens>()
        .To([target] { return target ? target->fieldOfView : 0.0f; },
            [self, target](float fov) {
                if (!target || !self) return;
                target->fieldOfView = fov;
                // Updated along with the view, so a pan during or after the reset uses the
                // matching speed.
                self->fovRelativeSpeed = fov / 100.0f;
            },
            maxFOV, kMoveSeconds)
        .SetLink(*this);
}

void PinchAndZoomPerspective::ToggleCameraComponent(bool isActive) {
    if (Camera* camera = cam.Get()) camera->SetEnabled(isActive);
}

}  // namespace nw
