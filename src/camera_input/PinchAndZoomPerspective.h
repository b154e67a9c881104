#pragma once

#include "core/base/Singleton.h"
#include "platform/FieldVisitor.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace nw {

class Camera;

/// Pans and zooms a perspective camera rig by touch. Unlike the main camera, a released drag glides on
/// and slows to a stop; a pinch changes the field of view.
class PinchAndZoomPerspective : public Singleton<PinchAndZoomPerspective> {
    NW_COMPONENT(PinchAndZoomPerspective)
public:
    Ref<Camera> cam;
    float speed = 1.0f;
    /// How fast the glide dies away.
    float disaccelSpeed = 1.0f;
    /// Bound of the glide speed.
    float camMaxAccel = 5.0f;
    /// A frame's drag, in pixels per axis, from which it feeds the glide.
    float minPixelsToAccel = 20.0f;
    /// Field-of-view degrees per pixel of pinch.
    float zoomSpeed = 0.1f;
    float minX = -100.0f;
    float minZ = -100.0f;
    float minFOV = 20.0f;
    float maxX = 100.0f;
    float maxZ = 100.0f;
    float maxFOV = 60.0f;

    Vector2 lastScreenPos{0.0f};
    Vector2 currentScreenPos{0.0f};
    /// The rig's position minus the ground point at the screen's centre.
    Vector3 groundOffset{0.0f};
    float fovRelativeSpeed = 0.0f;
    float oldDist = 0.0f;
    float currentDist = 0.0f;
    float accelX = 0.0f;
    float accelZ = 0.0f;
    bool isEnabled = true;
    bool isZooming = false;
    /// The press under way began over the interface.
    bool isInputOnUI = false;
    bool isPointerPressed = false;

    void ToggleCameraComponent(bool isActive);
    void ToggleCameraControl(bool isActive) { isEnabled = isActive; }
    /// Glides the rig over `point`; touch control stays off until ToggleCameraControl(true).
    void CenterAt(Vector3 point);
    void ResetCameraZoom();
    void ZoomCamera(float value, float zSpeed);
    /// One frame's pan by a drag of (x, z) pixels; zero while released, so the glide carries on.
    void MovePosition(float x, float z);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
