/*
 * Turns touches into pans and zooms of a camera rig and runs tweened moves and zooms on request.
 * Update reads the touches into shared state (finger count, pointer positions, pinch distances and
 * centre), and LateUpdate acts on it: two fingers zoom, one finger pans. Pans, pinches and tweened
 * moves are held to the same x and z box, which CheckBounds must have made valid first. Size
 * changes, by pinch or by tween, go through ApplySize, which also resets the pan speed. isEnabled
 * blocks touch control while a centring move runs; the tweens ignore it.
 */
#include "CameraController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "UIChecker.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/FieldVisitor.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Ray.h"
#include "platform/Tweens.h"

namespace nw {

namespace {

constexpr float kCenterSeconds = 0.5f;
constexpr float kReturnDelay = 1.0f;
// The far plane keeps a fixed depth of world behind what the size shows.
constexpr float kFarBeyondSize = 110.0f;

// Keeps NaN and infinity away from the rig: std::clamp hands a NaN straight back, so the box alone
// would not stop one from reaching the position.
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsDown(const Touch& touch) {
    return touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
}

}  // namespace

void CameraController::VisitFields(FieldVisitor& v) {
    v("canvas", canvas);
    v("cam", cam);
    v("uiCam", uiCam);
    v("direction", direction);
    v("zoomMethod", zoomMethod);
    v("speed", speed);
    v("disaccelSpeed", disaccelSpeed);
    v("camMaxAccel", camMaxAccel);
    v("minPixelsToAccel", minPixelsToAccel);
    v("zoomSpeed", zoomSpeed);
    v("minX", minX);
    v("minY", minY);
    v("minZ", minZ);
    v("minSize", minSize);
    v("minFOV", minFOV);
    v("maxX", maxX);
    v("maxY", maxY);
    v("maxZ", maxZ);
    v("maxSize", maxSize);
    v("maxFOV", maxFOV);
    v("isEnabled", isEnabled);
}

Camera* CameraController::MainCam() const {
    if (Camera* camera = cam.Get()) return camera;
    return Camera::Main(GetEngine());
}

void CameraController::Awake() {
    // CheckBounds falls back to this point and CenterAtTutorial takes its height from it, so it
    // has to be the rig's untouched start.
    initialPos = GetTransform().Position();
    if (Instance() != nullptr && Instance() != this) {
        GetEngine().Destroy(*this);
        return;
    }
    if (const Camera* camera = cam.Get()) {
        zoomRelativeSpeed =
            camera->orthographic ? camera->orthographicSize * 10.0f / 100.0f : camera->fieldOfView / 100.0f;
    }
}

void CameraController::Start() {
    if (!boundsChecked) CheckBounds();
    // Pixel settings mean the same on every screen density.
    const Canvas* main = canvas.Get();
    const float scale = main != nullptr ? main->ScaleFactor() : 1.0f;
    if (std::isfinite(scale) && scale > 0.0f) {
        minPixelsToAccel /= scale;
        camMaxAccel /= scale;
        disaccelSpeed /= scale;
        speed /= scale;
    }
}

// Must run before the bounds are used, because std::clamp is undefined when the lower bound
// exceeds the upper. One bad pair collapses the whole box: with x 2..-2 and a good z range, both
// axes are pinned to the start position. Heights are checked in Position zoom alone, and the size
// or field-of-view limits only for the projection the main camera has.
void CameraController::CheckBounds() {
    boundsChecked = true;
    const bool unset = minX == 0.0f && maxX == 0.0f && minZ == 0.0f && maxZ == 0.0f;
    // Written so that NaN bounds count as inverted.
    const bool inverted =
        !(minX <= maxX) || !(minZ <= maxZ) || (zoomMethod == ZoomMethod::Position && !(minY <= maxY));
    if (unset || inverted) {
        Debug::LogWarning(
            fmt::format("Camera bounds of {} (x {}..{}, z {}..{}) are {}; the camera stays at its start",
                        GetGameObject().name, minX, maxX, minZ, maxZ, unset ? "missing" : "inverted"));
        minX = maxX = initialPos.x;
        minZ = maxZ = initialPos.z;
        if (zoomMethod == ZoomMethod::Position) minY = maxY = initialPos.y;
    }
    Camera* camera = MainCam();
    if (camera == nullptr) return;
    if (camera->orthographic && !(minSize <= maxSize && maxSize > 0.0f)) {
        Debug::LogWarning(
            fmt::format("Camera sizes of {} ({}..{}) are inverted or missing; the camera keeps its size",
                        GetGameObject().name, minSize, maxSize));
        minSize = maxSize = camera->orthographicSize;
    }
    if (!camera->orthographic && !(minFOV <= maxFOV && maxFOV > 0.0f)) {
        Debug::LogWarning(
            fmt::format("Camera fields of view of {} ({}..{}) are inverted or missing; the camera "
                        "keeps its field of view",
                        GetGameObject().name, minFOV, maxFOV));
        minFOV = maxFOV = camera->fieldOfView;
    }
    zoomRelativeSpeed =
        camera->orthographic ? camera->orthographicSize * 10.0f / 100.0f : camera->fieldOfView / 100.0f;
}

void CameraController::Update() {
    const Input& input = GetEngine().System<Input>();
    // Fingers lifted this frame are still reported; they are no longer down.
    Touch down[2];
    int count = 0;
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch touch = input.GetTouch(i);
        if (!IsDown(touch)) continue;
        if (count < 2) down[count] = touch;
        ++count;
    }
    downTouches = count;
    if (count == 2) {
        // Last frame's distance, rebuilt by taking each finger's own movement off its position.
        // Fingers now at x 100 and 300 that moved by -20 and +20 give an oldDist of 160 against a
        // currentDist of 200.
        oldDist = glm::length((down[0].position - down[0].deltaPosition) -
                              (down[1].position - down[1].deltaPosition));
        currentDist = glm::length(down[0].position - down[1].position);
        pinchCentre = (down[0].position + down[1].position) * 0.5f;
    }
    if (count > 0) {
        // A new drag starts from its own first position; otherwise the gap between two separate
        // touches would count as a drag.
        if (down[0].phase == TouchPhase::Began) {
            accelX = accelZ = 0.0f;
            lastScreenPos = down[0].position;
        }
        currentScreenPos = down[0].position;
    }
    isPointerPressed = count > 0;
    // Told when the size changes (labels take the size they start with themselves): every world label
    // hearing it on every frame was a tenth of a fast-forward.
    if (const Camera* camera = MainCam(); camera != nullptr && camera->orthographicSize != raisedSize) {
        // raisedSize starts as NaN, which differs from every number, so the first Update with a
        // main camera raises the event.
        raisedSize = camera->orthographicSize;
        ChangingOrthoSize.Raise(raisedSize);
    }
}

void CameraController::LateUpdate() {
    if (downTouches == 2) {
        // The ground between the fingers stays between them, as if the fingers held it.
        const std::optional<Vector3> held = GroundUnder(pinchCentre);
        // Spreading the fingers from 160 to 200 pixels gives -40, which at a zoomSpeed of 0.02
        // takes 0.8 off the size or field of view: the view zooms in.
        ZoomCamera(oldDist - currentDist, zoomSpeed);
        const std::optional<Vector3> now = GroundUnder(pinchCentre);
        // Repeats the conditions under which ZoomCamera acts, so that the rig shifts only along
        // with a zoom. The box still wins: at its edge the ground may slide under the fingers.
        if (held && now && isEnabled && zoomMethod == ZoomMethod::FOV && !UIChecker::IsOverUI()) {
            Transform& rig = GetTransform();
            rig.SetPosition(rig.Position() + Vector3(held->x - now->x, 0.0f, held->z - now->z));
            ClampToBox(false);
        }
        IsZooming.Set(true);
    } else if (!isPointerPressed || downTouches > 1) {
        MovePosition(Vector3(0.0f));
    } else {
        // The finger left on the glass after a pinch starts a drag of its own, without a jump.
        if (IsZooming.Get()) {
            lastScreenPos = currentScreenPos;
            IsZooming.Set(false);
        }
        // Last minus current, so the rig moves against the finger and the world follows it: a
        // finger going from x 100 to 130 gives -30, a move to the left.
        inputVector = Vector3(lastScreenPos - currentScreenPos, 0.0f);
        MovePosition(inputVector);
        // Moves on even when MovePosition refuses the drag, so distance covered over the interface
        // or with control off does not become a jump once panning is allowed again.
        lastScreenPos = currentScreenPos;
    }
    if (accelX == 0.0f && accelZ == 0.0f && !isPointerPressed) IsMoving.Set(false);
}

void CameraController::MovePosition(Vector3 currentInputVector) {
    if (!isEnabled || IsZooming.Get() || UIChecker::IsOverUI()) return;
    if (!isPointerPressed && accelX == 0.0f && accelZ == 0.0f) return;
    if (!Finite(currentInputVector) || glm::length(Vector2(currentInputVector)) < 2.0f) return;
    IsMoving.Set(true);

    if (std::abs(currentInputVector.x) >= minPixelsToAccel) accelX += currentInputVector.x;
    if (std::abs(currentInputVector.y) >= minPixelsToAccel) accelZ += currentInputVector.y;
    accelX = std::clamp(accelX, -camMaxAccel, camMaxAccel);
    accelZ = std::clamp(accelZ, -camMaxAccel, camMaxAccel);
    const float deltaTime = GetEngine().Time().deltaTime;
    const float decay = deltaTime * disaccelSpeed * 5.0f;
    if (std::isfinite(decay)) {
        accelX = TowardsZero(accelX, decay);
        accelZ = TowardsZero(accelZ, decay);
    }

    const Transform* axes = direction ? &direction->GetTransform() : nullptr;
    const Vector3 forward = axes != nullptr ? axes->Forward() : Vector3(0.0f, 0.0f, 1.0f);
    const Vector3 right = axes != nullptr ? axes->Right() : Vector3(1.0f, 0.0f, 0.0f);
    const float step = deltaTime * zoomRelativeSpeed * speed;
    const Vector3 move = forward * currentInputVector.y * step + right * currentInputVector.x * step;
    if (!Finite(move)) return;
    Transform& rig = GetTransform();
    rig.SetPosition(rig.Position() + move);
    ClampToBox(false);
}

// Pass `withHeight` only in Position zoom: CheckBounds puts minY and maxY in order for that method
// alone, and std::clamp needs them ordered.
void CameraController::ClampToBox(bool withHeight) {
    Transform& rig = GetTransform();
    Vector3 position = rig.Position();
    position.x = std::clamp(position.x, minX, maxX);
    position.z = std::clamp(position.z, minZ, maxZ);
    if (withHeight) position.y = std::clamp(position.y, minY, maxY);
    rig.SetPosition(position);
}

void CameraController::ZoomCamera(float value, float zSpeed) {
    if (!isEnabled || UIChecker::IsOverUI()) return;
    const float amount = value * zSpeed;
    if (!std::isfinite(amount)) return;
    if (zoomMethod == ZoomMethod::Position) {
        Transform& rig = GetTransform();
        const float height = rig.Position().y;
        // At a height limit the zoom has to stop altogether: the clamp would hold y, but movement
        // along the line of sight would still push the rig sideways in x and z.
        if ((value < 0.0f && height > minY) || (value > 0.0f && height < maxY)) {
            rig.SetPosition(rig.Position() - rig.Forward() * amount);
            ClampToBox(true);
        }
        return;
    }
    const Camera* camera = MainCam();
    if (camera == nullptr) return;
    if (camera->orthographic) {
        ApplySize(std::clamp(camera->orthographicSize + amount, minSize, maxSize));
    } else {
        ApplySize(std::clamp(camera->fieldOfView + amount, minFOV, maxFOV));
    }
}

// The main camera's projection decides for both cameras which value is written. With an
// orthographic size of 10 the far plane goes to 120 and the pan factor to 1; a perspective view
// leaves the far plane alone.
void CameraController::ApplySize(float size) {
    Camera* camera = MainCam();
    if (camera == nullptr || !std::isfinite(size)) return;
    for (Camera* target : {camera, uiCam.Get()}) {
        if (target == nullptr) continue;
        if (camera->orthographic) {
            target->orthographicSize = size;
            target->farClipPlane = size + kFarBeyondSize;
        } else {
            target->fieldOfView = size;
        }
    }
    zoomRelativeSpeed = camera->orthographic ? size * 10.0f / 100.0f : size / 100.0f;
}

// Goes to the widest view allowed, not to the size the camera started with.
void CameraController::ResetCameraZoom() {
    const Camera* camera = MainCam();
    if (camera == nullptr) return;
    SpecificZoom(camera->orthographic ? maxSize : maxFOV, kCenterSeconds);
}

// The value is not limited to the configured minimum and maximum, but the next pinch is, so a
// value outside them makes the view jump at that pinch.
void CameraController::SpecificZoom(float value, float time) {
    Camera* camera = MainCam();
    if (camera == nullptr || !std::isfinite(value)) return;
    const Engine::HookScope scope(GetEngine(), this);
    Tweens& tweens = GetEngine().System<Tweens>();
    tweens.KillTweensOf(camera);
    const bool orthographic = camera->orthographic;
    tweens
        .To(
            [this, orthographic] {
                const Camera* main = MainCam();
                if (main == nullptr) return 0.0f;
                return orthographic ? main->orthographicSize : main->fieldOfView;
            },
            [this](float size) { ApplySize(size); }, value, time)
        .SetTarget(camera);
}

// Reads orthographicSize whatever the projection, so it needs an orthographic main camera. With no
// camera, or a zoom that is not finite, it returns without calling `onComplete`.
void CameraController::TutorialZoom(float zoom, float duration, float delay,
                                    std::function<void()> onComplete) {
    Camera* camera = MainCam();
    if (camera == nullptr || !std::isfinite(zoom)) return;
    const Engine::HookScope scope(GetEngine(), this);
    Tweens& tweens = GetEngine().System<Tweens>();
    tweens.KillTweensOf(camera);
    tweens
        .To([this] { return MainCam() != nullptr ? MainCam()->orthographicSize : 0.0f; },
            [this](float size) { ApplySize(size); }, zoom, duration)
        .SetTarget(camera)
        .SetDelay(delay)
        .SetUpdate(true)
        .OnComplete([done = std::move(onComplete)] {
            if (done) done();
        });
}

std::optional<Vector3> CameraController::GroundUnder(Vector2 screen) const {
    const Camera* camera = MainCam();
    if (camera == nullptr) return std::nullopt;
    const Ray ray = camera->ScreenPointToRay(screen);
    if (!ray.IsValid() || std::abs(ray.direction.y) < 1e-4f) return std::nullopt;
    // Solves origin.y + distance * direction.y = 0: from a height of 10 with a direction.y of -0.5
    // the distance is 20. Nearly level rays are refused above, as their distance would grow
    // without bound.
    const float distance = -ray.origin.y / ray.direction.y;
    const Vector3 point = ray.GetPoint(distance);
    if (!Finite(point)) return std::nullopt;
    return point;
}

Vector3 CameraController::LookOffset(float height, bool centerAtTop) const {
    const Camera* camera = MainCam();
    const Vector3 forward = camera != nullptr ? camera->GetTransform().Forward() : GetTransform().Forward();
    const Vector3 offset = Vector3(forward.x, 0.0f, forward.z) * height;
    return centerAtTop ? offset * 2.0f : offset;
}

// Clamps x and z but takes the height as given, so CenterAtTutorial can raise the rig. A target
// that is not finite is refused without calling `onComplete`.
void CameraController::MoveRigTo(Vector3 target, float duration, float delay, bool unscaled,
                                 std::function<void()> onComplete) {
    if (!Finite(target)) return;
    // A move can be asked for before Start has run.
    if (!boundsChecked) CheckBounds();
    // A move never ends where a drag could not reach, so the next drag cannot jump.
    target.x = std::clamp(target.x, minX, maxX);
    target.z = std::clamp(target.z, minZ, maxZ);
    // The move is the controller's, whoever asked for it, so it ends only with the controller.
    const Engine::HookScope scope(GetEngine(), this);
    Tweens& tweens = GetEngine().System<Tweens>();
    Transform& rig = GetTransform();
    tweens.KillTweensOf(&rig);
    tweens.DOMove(rig, target, duration)
        .SetDelay(delay)
        .SetUpdate(unscaled)
        .OnComplete([done = std::move(onComplete)] {
            if (done) done();
        });
}

void CameraController::CenterAt(Vector3 position, bool centerAtTop, float delay,
                                std::function<void()> onComplete) {
    isEnabled = false;
    lastCenter = position;
    const float height = GetTransform().Position().y;
    Vector3 target = position - LookOffset(height, centerAtTop);
    target.y = height;
    MoveRigTo(target, kCenterSeconds, delay, false, std::move(onComplete));
}

void CameraController::CenterAtTutorial(Vector3 position, bool centerAtTop, float offsetY, float delay,
                                        float duration, std::function<void()> onComplete) {
    isEnabled = false;
    lastCenter = position;
    // Measured from the starting height rather than the current one, so repeated calls do not add
    // up: from 10 with an offsetY of 2 the rig ends at 12 each time.
    Vector3 target = position - LookOffset(initialPos.y, centerAtTop);
    target.y = initialPos.y + offsetY;
    MoveRigTo(target, duration, delay, true, std::move(onComplete));
}

void CameraController::CenterAtAndReturn(Vector3 position, bool centerAtTop, float delay,
                                         std::function<void()> /*onComplete*/) {
    IsCentering.Set(true);
    const Vector3 rig = GetTransform().Position();
    // CenterAt subtracts the same offset that is added here, so the second move ends at the rig's
    // old position as long as height, camera angle and `centerAtTop` stay the same.
    const Vector3 seen = rig + LookOffset(rig.y, centerAtTop);
    CenterAt(position, centerAtTop, delay, [this, seen, centerAtTop] {
        CenterAt(seen, centerAtTop, kReturnDelay, [this] {
            IsCentering.Set(false);
            isEnabled = true;
        });
    });
}

void CameraController::ToggleCameraComponent(bool isActive) {
    if (Camera* camera = cam.Get()) camera->SetEnabled(isActive);
    if (Camera* camera = uiCam.Get()) camera->SetEnabled(isActive);
}

void CameraController::ChangeRenderLayer(int mask) {
    // Replaces the main camera's whole mask and leaves uiCam as it is.
    if (Camera* camera = MainCam()) camera->cullingMask = mask;
}

// A duplicate that Awake destroyed must not clear flags the surviving controller is using.
void CameraController::OnDestroy() {
    // The flags outlive the scene in the engine; a reloaded scene starts with none of them set.
    if (Instance() != nullptr && Instance() != this) return;
    IsMoving.Set(false);
    IsZooming.Set(false);
    IsCentering.Set(false);
}

}  // namespace nw
