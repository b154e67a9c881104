#pragma once

#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>

#include "core/base/Singleton.h"
#include "platform/EngineEvent.h"
#include "platform/EngineValue.h"
#include "platform/EnumNames.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace nw {

class Camera;
class Canvas;
class GameObject;
class Transform;

/// Sits on the camera rig: one-finger drags pan the rig, two-finger pinches zoom about the point
/// between the fingers, the rig stays in its box, and tweened moves centre the view on a point of the world.
/// The view stops as soon as the finger does: there is no glide.
class CameraController : public Singleton<CameraController> {
    NW_COMPONENT(CameraController)
public:
    enum class ZoomMethod { FOV, Position };

    Ref<Canvas> canvas;
    Ref<Camera> cam;
    /// Mirrors the main camera's size; empty when the world-space interface is drawn by `cam` itself.
    Ref<Camera> uiCam;
    /// Its forward and right are the pan axes.
    Ref<GameObject> direction;
    ZoomMethod zoomMethod = ZoomMethod::FOV;
    float speed = 1.0f;
    float disaccelSpeed = 1.0f;
    float camMaxAccel = 5.0f;
    float minPixelsToAccel = 20.0f;
    float zoomSpeed = 0.02f;
    float minX = 0.0f;
    float minY = 0.0f;
    float minZ = 0.0f;
    float minSize = 0.0f;
    float minFOV = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    float maxZ = 0.0f;
    float maxSize = 0.0f;
    float maxFOV = 0.0f;
    Vector2 lastScreenPos{0.0f};
    Vector2 currentScreenPos{0.0f};
    Vector3 inputVector{0.0f};
    float zoomRelativeSpeed = 1.0f;
    float oldDist = 0.0f;
    float currentDist = 0.0f;
    float accelX = 0.0f;
    float accelZ = 0.0f;

    /// The player is dragging the view; world taps are ignored meanwhile.
    static constexpr EngineValue<CameraController, "IsMoving", bool> IsMoving{};
    /// A pinch happened and no one-finger drag has followed yet.
    static constexpr EngineValue<CameraController, "IsZooming", bool> IsZooming{};
    /// A centre-and-return move runs.
    static constexpr EngineValue<CameraController, "IsCentering", bool> IsCentering{};

    /// Touch control (pan and zoom) is allowed.
    bool isEnabled = true;
    bool isPointerPressed = false;
    Vector3 initialPos{0.0f};

    /// The point the last centring move was asked to look at.
    Vector3 lastCenter{0.0f};

    /// The main camera's orthographic size, every frame, for labels that keep a readable size.
    static constexpr EngineEvent<CameraController, "ChangingOrthoSize", float> ChangingOrthoSize{};

    void ToggleCameraComponent(bool isActive);
    void ToggleCameraControl(bool isActive) { isEnabled = isActive; }
    /// The player is dragging or zooming the camera.
    bool IsBeingControlled() const { return IsMoving.Get() || IsZooming.Get(); }

    /// Moves the rig over 0.5 s, after `delay`, so that the camera looks at `position`; with
    /// `centerAtTop` the point ends in the upper part of the screen. Touch control stays off until
    /// someone turns it back on (usually `onComplete`).
    void CenterAt(Vector3 position, bool centerAtTop, float delay, std::function<void()> onComplete);
    /// As CenterAt from the rig's starting height raised by `offsetY`, on unscaled time.
    void CenterAtTutorial(Vector3 position, bool centerAtTop, float offsetY, float delay, float duration,
                          std::function<void()> onComplete);
    /// Tweens the orthographic size to `zoom` on unscaled time.
    void TutorialZoom(float zoom, float duration, float delay, std::function<void()> onComplete);
    /// Centres on `position`, then returns to where the camera was; `onComplete` is not called.
    void CenterAtAndReturn(Vector3 position, bool centerAtTop, float delay, std::function<void()> onComplete);

    /// Zooms by `value` × `zSpeed`: out for a positive value.
    void ZoomCamera(float value, float zSpeed);
    /// Pans by a drag of `currentInputVector` pixels (last minus current pointer position).
    void MovePosition(Vector3 currentInputVector);
    void ResetCameraZoom();
    void SpecificZoom(float value, float time);
    void ChangeRenderLayer(int mask);

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Camera* MainCam() const;
    /// Sets both cameras' size (or field of view) and far clip plane, and the pan speed that follows.
    void ApplySize(float size);
    void ClampToBox(bool withHeight);
    /// Inverted or unset bounds become a box of size zero at the rig's start.
    void CheckBounds();
    void MoveRigTo(Vector3 target, float duration, float delay, bool unscaled,
                   std::function<void()> onComplete);
    /// Where the line of sight through a screen point meets the ground (y = 0).
    std::optional<Vector3> GroundUnder(Vector2 screen) const;
    /// The horizontal offset from the rig to the ground point it looks at from `height`.
    Vector3 LookOffset(float height, bool centerAtTop) const;

    int downTouches = 0;
    /// The size last told through ChangingOrthoSize; none yet.
    float raisedSize = std::numeric_limits<float>::quiet_NaN();
    Vector2 pinchCentre{0.0f};
    bool boundsChecked = false;
};

template <>
struct EnumNames<CameraController::ZoomMethod> {
    static constexpr std::array<std::string_view, 2> names{"FOV", "Position"};
};

}  // namespace nw
