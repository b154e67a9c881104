#pragma once

#include <optional>
#include <vector>

#include <SDL_render.h>

#include "Viewport.h"
#include "platform/UiDrawList.h"

namespace nw {

/// The triangles of one interface image in target pixels: its sprite's shape cut by its fill. A few
/// names are drawn as what they show (coins, clocks and dots round, a gem, a block, a gear, an on or
/// off switch); the rest fill the rect. Gears and switches are drawn whole, whatever their fill.
void AppendImageTriangles(const UiDrawItem& item, const Viewport& viewport, std::vector<SDL_Vertex>& out);

/// Screen point (origin bottom-left, y up) to target pixels (origin top-left).
SDL_FPoint ScreenToTarget(Vector2 screen, const Viewport& viewport);

/// The target pixels an item may draw on: its clip within the viewport, or the whole viewport.
SDL_Rect ClipRectInTarget(const std::optional<ScreenClip>& clip, const Viewport& viewport);

}  // namespace nw
