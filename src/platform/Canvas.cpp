/*
 * Sizes a canvas and maps its points to screen pixels. ScreenSize supplies the pixels, ScaleFactor
 * turns them into pixels per canvas unit, and Size and the two mapping methods build on that for
 * overlays. World-space canvases skip the scale factor and go through the object's matrix and the
 * main camera instead. While enabled, the canvas is also listed in the engine's DrawableList.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/mat4x4.hpp>

#include "Camera.h"
#include "DrawableList.h"
#include "Engine.h"
#include "FieldVisitor.h"
#include "GameObject.h"
#include "UiEventSystem.h"

namespace nw {

namespace {
// Matches the initial pixel size of a Camera, so layout does not jump when one with default values
// appears.
constexpr Vector2 kDefaultScreen{540.0f, 960.0f};
}  // namespace

void Canvas::VisitFields(FieldVisitor& v) {
    v("renderMode", renderMode);
    v("sortingOrder", sortingOrder);
    v("scaleFactor", scaleFactor, {.min = 0.0});
    v("referenceResolution", referenceResolution, {.min = 0.0});
    v("matchWidthOrHeight", matchWidthOrHeight, {.min = 0.0, .max = 1.0});
}

void Canvas::Awake() {
    // A canvas on screen should answer taps without the game having to ask for the system.
    GetEngine().System<UiEventSystem>();
}

void Canvas::OnEnable() {
    // The list gets drawableSlot_ here and again in OnDisable, so nothing else should write it.
    GetEngine().System<DrawableList>().Add(*this, drawableSlot_);
}

void Canvas::OnDisable() {
    if (DrawableList* list = GetEngine().FindSystem<DrawableList>()) list->Remove(*this, drawableSlot_);
}

Vector2 Canvas::ScreenSize(Engine& engine) {
    const Camera* camera = Camera::Main(engine);
    if (camera == nullptr) return kDefaultScreen;
    return Vector2(static_cast<float>(std::max(camera->pixelWidth, 1)),
                   static_cast<float>(std::max(camera->pixelHeight, 1)));
}

float Canvas::ScaleFactor() const {
    const Vector2 reference = referenceResolution;
    if (reference.x > 0.0f && reference.y > 0.0f && std::isfinite(reference.x) &&
        std::isfinite(reference.y)) {
        const Vector2 screen = ScreenSize(GetEngine());
        const float match =
            std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
        const float logWidth = std::log2(screen.x / reference.x);
        const float logHeight = std::log2(screen.y / reference.y);
        // Ratios of 4 in width and 1 in height have logs 2 and 0; a match of 0.5 gives 1, hence a
        // factor of 2, where a plain average would give 2.5.
        return std::exp2(logWidth + (logHeight - logWidth) * match);
    }
    // A zero or broken factor would put the whole interface at infinity.
    return std::isfinite(scaleFactor) && scaleFactor > 0.0f ? scaleFactor : 1.0f;
}

Vector2 Canvas::Size() const {
    if (IsWorldSpace()) {
        const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
        return rect != nullptr ? rect->sizeDelta : Vector2(100.0f, 100.0f);
    }
    // A 540 x 960 screen at factor 0.5 is 1080 x 1920 canvas units; ScaleFactor is above zero for
    // ordinary sizes, as its fallback is 1.
    return ScreenSize(GetEngine()) / ScaleFactor();
}

Vector3 Canvas::CanvasToScreenPoint(Vector2 canvasPoint) const {
    if (!IsWorldSpace()) return Vector3(canvasPoint * ScaleFactor(), 0.0f);
    const Camera* camera = Camera::Main(GetEngine());
    if (camera == nullptr) return Vector3(0.0f, 0.0f, -1.0f);
    // The w of 1 makes the matrix's translation apply to the point.
    const glm::vec4 world = GetTransform().LocalToWorldMatrix() * glm::vec4(canvasPoint, 0.0f, 1.0f);
    return camera->WorldToScreenPoint(Vector3(world));
}

ScreenQuad Canvas::CanvasToScreen(const std::array<Vector2, 4>& canvasCorners) const {
    ScreenQuad quad;
    quad.visible = true;
    if (!IsWorldSpace()) {
        const float scale = ScaleFactor();
        for (std::size_t i = 0; i < 4; ++i) quad.corners[i] = canvasCorners[i] * scale;
        return quad;
    }
    const Camera* camera = Camera::Main(GetEngine());
    if (camera == nullptr) {
        quad.visible = false;
        return quad;
    }
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    for (std::size_t i = 0; i < 4; ++i) {
        const glm::vec4 world = toWorld * glm::vec4(canvasCorners[i], 0.0f, 1.0f);
        const Vector3 screen = camera->WorldToScreenPoint(Vector3(world));
        quad.corners[i] = Vector2(screen);
        // A corner behind the eye projects mirrored; such a quad cannot be drawn or hit as it is.
        if (!(screen.z > 0.0f)) quad.visible = false;
    }
    return quad;
}

}  // namespace nw
