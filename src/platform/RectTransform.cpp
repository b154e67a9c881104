/*
 * Works out where an interface element sits from its anchors, pivot, size and the local turn and
 * scale of its Transform. Placement recurses up to the root, where RootPlacement sets the first
 * rect and matrix, and PlacementIn then adds one level at a time on the way back down. Nothing is
 * cached here, so each query walks the parent chain again; a walk over a whole tree is cheaper
 * passing placements down through PlacementIn.
 */
#include "RectTransform.h"

#include <cmath>

#include "Canvas.h"
#include "FieldVisitor.h"
#include "GameObject.h"

namespace nw {

namespace {

glm::mat3 Translation(Vector2 offset) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(offset, 1.0f);
    return m;
}

// Only the turn about z counts: the angle of the rotated x axis in the xy plane.
glm::mat3 RotationAndScale(const Transform& transform) {
    // Turning the x axis and measuring it with atan2 yields the z angle without splitting the
    // quaternion into Euler angles.
    const Vector3 axis = transform.LocalRotation() * Vector3(1.0f, 0.0f, 0.0f);
    const float angle = std::atan2(axis.y, axis.x);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const Vector3 scale = transform.LocalScale();
    glm::mat3 m(1.0f);
    // Each column carries its own axis scale, so a point is scaled first and turned afterwards.
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
    return m;
}

// Puts the pivot at the origin: size (100, 40) with pivot (0.5, 0.25) gives x = -50, y = -10.
UiRect AroundPivot(Vector2 size, Vector2 pivot) {
    return UiRect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace

std::array<Vector2, 4> UiPlacement::CanvasCorners() const {
    return {ToCanvas(Vector2(rect.x, rect.y)), ToCanvas(Vector2(rect.x, rect.y + rect.height)),
            ToCanvas(Vector2(rect.x + rect.width, rect.y + rect.height)),
            ToCanvas(Vector2(rect.x + rect.width, rect.y))};
}

void RectTransform::VisitFields(FieldVisitor& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
    v("pivot", pivot);
}

// A parent object without a RectTransform ends the chain, so the element then counts as a root.
RectTransform* RectTransform::ParentRectTransform() const {
    const Transform* parent = GetTransform().Parent();
    return parent != nullptr ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    const RectTransform* root = this;
    while (const RectTransform* parent = root->ParentRectTransform()) root = parent;
    return root->GetGameObject().GetComponent<Canvas>();
}

UiPlacement RectTransform::RootPlacement() const {
    const Canvas* canvas = GetGameObject().GetComponent<Canvas>();
    // With no canvas or a world-space one, sizeDelta alone sets the rect and the matrix stays
    // identity, which makes the pivot the origin of canvas units.
    if (canvas == nullptr || canvas->IsWorldSpace()) return UiPlacement{AroundPivot(sizeDelta, pivot)};
    // An overlay covers the screen from its lower-left corner, whatever its anchors say.
    const Vector2 size = canvas->Size();
    // The shift cancels the pivot offset: for 800 x 600 and pivot (0.5, 0.5) the rect starts at
    // (-400, -300) and moves by (400, 300), so its corner lands on (0, 0).
    return UiPlacement{AroundPivot(size, pivot), Translation(pivot * size)};
}

UiPlacement RectTransform::PlacementIn(const UiPlacement& parent) const {
    const UiRect& area = parent.rect;
    const Vector2 areaSize = area.Size();
    // Example: parent rect (-100, -50, 200, 100), anchors (0, 0) to (1, 0), sizeDelta (-20, 30),
    // pivot (0.5, 0.5). Then low is (-100, -50), high is (100, -50), size is (180, 30) and the
    // pivot lands on (0, -50) plus anchoredPosition.
    const Vector2 low = area.Min() + anchorMin * areaSize;
    const Vector2 high = area.Min() + anchorMax * areaSize;
    const Vector2 size = (anchorMax - anchorMin) * areaSize + sizeDelta;
    const Vector2 pivotAt = low + pivot * (high - low) + anchoredPosition;
    // Read right to left: scale and turn about the pivot, move to the pivot point in parent units,
    // then apply the parent's map. Another order would swing the element around the parent's
    // pivot.
    return UiPlacement{AroundPivot(size, pivot),
                       parent.toCanvas * Translation(pivotAt) * RotationAndScale(GetTransform())};
}

UiPlacement RectTransform::Placement() const {
    const RectTransform* parent = ParentRectTransform();
    return parent != nullptr ? PlacementIn(parent->Placement()) : RootPlacement();
}

UiRect RectTransform::Rect() const {
    return Placement().rect;
}

UiRect RectTransform::ParentRect() const {
    const RectTransform* parent = ParentRectTransform();
    return parent != nullptr ? parent->Rect() : RootPlacement().rect;
}

ScreenQuad RectTransform::ScreenCorners() const {
    const std::array<Vector2, 4> corners = CanvasCorners();
    if (const Canvas* canvas = RootCanvas()) return canvas->CanvasToScreen(corners);
    // Without a canvas the corners stay in root units and are marked not visible.
    return ScreenQuad{corners, false};
}

}  // namespace nw
