/*
 * Converts points between world, viewport and screen space, makes picking rays, builds the drawing
 * matrices and finds the main camera. Point conversions meet in viewport space: a screen point is
 * divided by the pixel size, then spread by HalfExtents and turned by ViewRotation into the world,
 * and projecting runs the same steps backwards. Enabled cameras enter the engine's CameraList in
 * OnEnable and leave it in OnDisable; Main searches that list and keeps the answer until something
 * that could change it happens.
 */
#include "Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine.h"
#include "EngineSystem.h"
#include "FieldVisitor.h"
#include "GameObject.h"

namespace nw {

namespace {

constexpr float kTiny = 1e-6f;

/// The enabled cameras, so that Camera::Main need not search the scenes, and its last answer, good
/// until a camera is enabled or disabled, an object's tag is set, or the answer itself is destroyed.
class CameraList final : public EngineSystem {
public:
    explicit CameraList(Engine& engine) : EngineSystem(engine) {}

    void Changed() { known = false; }

    std::vector<Camera*> cameras;  // entries leave in OnDisable, before their memory goes
    // Null is a valid remembered answer too, so known, not this pointer, tells whether a search
    // has been made.
    Camera* main = nullptr;
    // Engine::TagWrites() as it stood at the last search; a different value now means a tag may
    // have changed since.
    std::uint64_t tagWrites = 0;
    bool known = false;
};

// Moves a depth near zero out to 1e-6 on its own side, so 0 becomes 1e-6 and -1e-9 becomes -1e-6,
// and the division in WorldToViewportPoint stays defined.
float SafeDepth(float depth) {
    if (std::abs(depth) >= kTiny) return depth;
    return depth < 0.0f ? -kTiny : kTiny;
}

}  // namespace

Camera* Camera::Main(Engine& engine) {
    CameraList* list = engine.FindSystem<CameraList>();
    if (list == nullptr) return nullptr;
    // A destroyed camera leaves the list only at the end of the frame, but stops being the main one now.
    if (list->known && list->tagWrites == engine.TagWrites() &&
        (list->main == nullptr || list->main->IsActiveAndEnabled())) {
        return list->main;
    }
    list->main = nullptr;
    // The list is in order of enabling, so the earliest enabled match wins; a camera that is
    // disabled and enabled again goes to the back.
    for (Camera* camera : list->cameras) {
        if (camera->IsActiveAndEnabled() && camera->GetGameObject().CompareTag("MainCamera")) {
            list->main = camera;
            break;
        }
    }
    list->tagWrites = engine.TagWrites();
    list->known = true;
    return list->main;
}

void Camera::OnEnable() {
    CameraList& list = GetEngine().System<CameraList>();
    // A camera is listed once at most, however often this runs.
    if (std::find(list.cameras.begin(), list.cameras.end(), this) == list.cameras.end())
        list.cameras.push_back(this);
    list.Changed();
}

void Camera::OnDisable() {
    if (CameraList* list = GetEngine().FindSystem<CameraList>()) {
        std::erase(list->cameras, this);
        list->Changed();
    }
}

void Camera::VisitFields(FieldVisitor& visitor) {
    visitor("orthographic", orthographic);
    visitor("orthographicSize", orthographicSize, {.min = 0.0});
    visitor("fieldOfView", fieldOfView, {.min = 0.0, .max = 180.0});
    visitor("nearClipPlane", nearClipPlane);
    visitor("farClipPlane", farClipPlane);
    visitor("cullingMask", cullingMask);
    visitor("backgroundColor", backgroundColor);
}

float Camera::Aspect() const {
    // At least one pixel each way avoids dividing by zero; the default 540 x 960 gives 0.5625.
    return static_cast<float>(std::max(pixelWidth, 1)) / static_cast<float>(std::max(pixelHeight, 1));
}

Vector2 Camera::HalfExtents(float depth) const {
    float halfHeight = 0.0f;
    if (orthographic) {
        // The result is a divisor in WorldToViewportPoint, so a size of zero is raised to kTiny
        // and a negative one loses its sign.
        halfHeight = std::isfinite(orthographicSize) ? std::max(std::abs(orthographicSize), kTiny) : 1.0f;
    } else {
        // The clamp keeps half the angle above 0 and below 90 degrees, where the tangent would
        // vanish or blow up. At 60 degrees and depth 10 the half height is about 5.77.
        const float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 0.001f, 179.9f) : 60.0f;
        halfHeight = depth * std::tan(glm::radians(fov) * 0.5f);
    }
    return Vector2(halfHeight * Aspect(), halfHeight);
}

Quaternion Camera::ViewRotation() const {
    const Quaternion rotation = GetTransform().Rotation();
    const float length = glm::length(rotation);
    // A quaternion of zero or non-finite length cannot be normalised, so the camera then looks
    // along world +z.
    return std::isfinite(length) && length > 0.0f ? rotation / length : Quaternion(1, 0, 0, 0);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local = glm::inverse(ViewRotation()) * (world - GetTransform().Position());
    // Behind or at the eye, perspective division keeps a finite value with the same sign.
    const Vector2 half = HalfExtents(orthographic ? 1.0f : SafeDepth(local.z));
    // The true depth is returned, not the adjusted one, so callers can tell a point behind the
    // camera by its sign. At 60 degrees, local (0, 2.887, 5) has a half height of 2.887 and lands
    // at y = 1, the top edge.
    return Vector3(0.5f + 0.5f * local.x / half.x, 0.5f + 0.5f * local.y / half.y, local.z);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // In perspective the extents shrink to nothing at depth 0, so any finite x and y then give the
    // camera's own position.
    const Vector2 half = HalfExtents(viewport.z);
    const Vector3 local((viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y, viewport.z);
    return GetTransform().Position() + ViewRotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return Vector3(screen.x / static_cast<float>(std::max(pixelWidth, 1)),
                   screen.y / static_cast<float>(std::max(pixelHeight, 1)), screen.z);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return Vector3(viewport.x * static_cast<float>(std::max(pixelWidth, 1)),
                   viewport.y * static_cast<float>(std::max(pixelHeight, 1)), viewport.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    const Vector3 origin = ViewportToWorldPoint(Vector3(viewport, nearClipPlane));
    if (orthographic) return Ray(origin, ViewRotation() * Vector3(0, 0, 1));
    // Depth 1 rather than the near plane sets the direction, so it stays defined even when
    // nearClipPlane is 0.
    const Vector3 further = ViewportToWorldPoint(Vector3(viewport, 1.0f));
    return Ray(origin, further - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Vector3 viewport = ScreenToViewportPoint(Vector3(screen, 0.0f));
    return ViewportPointToRay(Vector2(viewport));
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    // The rightmost factor applies first: move the eye to the origin, then undo the rotation.
    return glm::mat4_cast(glm::inverse(ViewRotation())) *
           glm::translate(glm::mat4(1.0f), -GetTransform().Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    float nearPlane = std::isfinite(nearClipPlane) ? nearClipPlane : 0.3f;
    float farPlane = std::isfinite(farClipPlane) ? farClipPlane : 1000.0f;
    // A perspective matrix degenerates with a near plane at 0, while an orthographic one may start
    // at or behind the camera.
    if (!orthographic) nearPlane = std::max(nearPlane, 1e-4f);
    // Keeps the depth range from being empty or reversed: near 0.3 with far 0.1 gives far 0.301.
    if (farPlane - nearPlane < 1e-3f) farPlane = nearPlane + 1e-3f;
    if (orthographic) {
        const Vector2 half = HalfExtents(1.0f);
        return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearPlane, farPlane);
    }
    // The same limits as in HalfExtents, so that drawing and picking agree on the view; change
    // both together.
    const float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 0.001f, 179.9f) : 60.0f;
    return glm::perspectiveLH_NO(glm::radians(fov), Aspect(), nearPlane, farPlane);
}

glm::mat4 Camera::ViewProjection() const {
    return ProjectionMatrix() * WorldToCameraMatrix();
}

}  // namespace nw
