/*
 * Turns a list index into a cell position, filling rows from left to right and then downwards.
 */
#include "ButtonGrid.h"

#include <algorithm>

#include "platform/RectTransform.h"

namespace nw {

void ButtonGrid::Place(RectTransform& cell, int index) const {
    const int perRow = std::max(1, columns);
    const int column = index % perRow;
    const int row = index / perRow;
    cell.anchorMin = Vector2(0.0f, 1.0f);
    cell.anchorMax = Vector2(0.0f, 1.0f);
    cell.pivot = Vector2(0.0f, 1.0f);
    cell.sizeDelta = cellSize;
    // With the default sizes and 2 columns, index 3 is column 1, row 1, placed at (267, -110); y
    // is negative because rows run down from the top edge.
    cell.anchoredPosition = Vector2(static_cast<float>(column) * (cellSize.x + spacing.x),
                                    -static_cast<float>(row) * (cellSize.y + spacing.y));
}

}  // namespace nw
