#pragma once

#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Math.h"

namespace nw {

class RectTransform;

/// Lays out the buttons of the list it sits on: rows of `columns` cells from its top-left corner.
class ButtonGrid : public Component {
    NW_COMPONENT(ButtonGrid)
public:
    int columns = 2;
    Vector2 cellSize{261.0f, 106.0f};
    Vector2 spacing{6.0f, 4.0f};

    /// Anchors `cell` to this list's top-left and puts it at place `index`.
    void Place(RectTransform& cell, int index) const;

    void VisitFields(FieldVisitor& v) override {
        v("columns", columns, {.min = 1, .max = 16});
        v("cellSize", cellSize);
        v("spacing", spacing);
    }
};

}  // namespace nw
