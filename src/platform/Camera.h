#pragma once

#include <glm/mat4x4.hpp>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ray.h"

namespace nw {

/// A view of the scene, looking along its transform's Forward() (+z); the transform's scale is
/// ignored. Screen points are pixels with (0, 0) at the bottom-left corner and y growing upward;
/// viewport points run 0..1 the same way. The z of a screen or viewport point is its distance in
/// front of the camera along the forward axis.
class Camera : public Component {
    NW_COMPONENT(Camera)
public:
    bool orthographic = false;
    /// Half the view's height in world units, when orthographic.
    float orthographicSize = 5.0f;
    /// Vertical field of view in degrees, when perspective.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Layers the camera draws; every layer by default.
    int cullingMask = ~0;
    /// What the front end clears the view to.
    Color backgroundColor{0.55f, 0.74f, 0.86f, 1.0f};
    /// The screen's size in pixels; the front end keeps it current.
    int pixelWidth = 540;
    int pixelHeight = 960;

    /// The first enabled camera on an active object tagged "MainCamera"; null when there is none.
    static Camera* Main(Engine& engine);

    /// Width over height of the screen.
    float Aspect() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    /// The ray from the near plane through a screen point, for picking.
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;

    /// World to camera space: x right, y up, z forward (left-handed).
    glm::mat4 WorldToCameraMatrix() const;
    /// Camera space to clip space, depth -1..1 between the clip planes (the OpenGL convention).
    glm::mat4 ProjectionMatrix() const;
    /// World to clip space, for drawing.
    glm::mat4 ViewProjection() const;

    void VisitFields(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Half the view's width and height at distance `depth` (any depth when orthographic).
    Vector2 HalfExtents(float depth) const;
    Quaternion ViewRotation() const;
};

}  // namespace nw
