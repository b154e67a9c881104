#pragma once

#include "platform/FieldVisitor.h"
#include "platform/Math.h"

namespace nw {

class RectTransform;

/// Where the buttons of a list go: rows of `columns` cells from the container's top-left corner.
struct ButtonGrid {
    int columns = 3;
    Vector2 cellSize{172.0f, 166.0f};
    Vector2 spacing{6.0f, 6.0f};

    /// Anchors `cell` to its container's top-left and puts it at place `index`.
    void Place(RectTransform& cell, int index) const;

    void VisitFields(FieldVisitor& v) {
        v("columns", columns, {.min = 1, .max = 16});
        v("cellSize", cellSize);
        v("spacing", spacing);
    }
};

}  // namespace nw
