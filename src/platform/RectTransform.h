#pragma once

#include <array>

#include <glm/mat3x3.hpp>

#include "platform/Component.h"
#include "platform/Math.h"

namespace nw {

class Canvas;

/// A rectangle by its lower-left corner and size.
struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vector2 Min() const { return Vector2(x, y); }
    Vector2 Max() const { return Vector2(x + width, y + height); }
    Vector2 Size() const { return Vector2(width, height); }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

/// Four corners on the screen in pixels (y up): lower-left, upper-left, upper-right, lower-right.
struct ScreenQuad {
    std::array<Vector2, 4> corners{};
    /// False when the corners are not all in front of the camera (or nothing shows the canvas).
    bool visible = false;
};

/// Where an element sits: its rect relative to its pivot, and the map from those units to root-canvas
/// units.
struct UiPlacement {
    UiRect rect;
    glm::mat3 toCanvas{1.0f};

    Vector2 ToCanvas(Vector2 local) const { return Vector2(toCanvas * glm::vec3(local, 1.0f)); }
    /// The rect's corners in root-canvas units, in ScreenQuad order.
    std::array<Vector2, 4> CanvasCorners() const;
};

/// The box of an interface element inside its parent's box. The anchors pick a part of the parent's
/// rect (fractions, lower-left to upper-right); sizeDelta is added to that part's size; the pivot (a
/// fraction of the element's own rect) lands on the anchors' pivot point plus anchoredPosition.
/// The object's local scale (x, y) and turn about z apply around the pivot and carry to children;
/// the Transform's local position is not used. The root of a tree takes its rect from its Canvas.
class RectTransform : public Component {
    NW_COMPONENT(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};

    /// The element's rect in its own units, lower-left relative to the pivot.
    UiRect Rect() const;
    /// The rect the anchors refer to: the parent's Rect(), or the root's own rect for a root.
    UiRect ParentRect() const;
    /// The RectTransform of the parent object; null for the root of a tree.
    RectTransform* ParentRectTransform() const;
    /// The Canvas on the root of this tree; null when the root has none.
    Canvas* RootCanvas() const;

    UiPlacement Placement() const;
    /// This element's placement given its parent's, for walks that go down a tree.
    UiPlacement PlacementIn(const UiPlacement& parent) const;

    std::array<Vector2, 4> CanvasCorners() const { return Placement().CanvasCorners(); }
    ScreenQuad ScreenCorners() const;

    void VisitFields(FieldVisitor& v) override;

private:
    UiPlacement RootPlacement() const;
};

}  // namespace nw
