#pragma once

#include <vector>

#include <SDL_render.h>

#include "Viewport.h"
#include "platform/UiDrawList.h"

namespace nw {

/// The triangles of one interface image in target pixels: its sprite's shape (a few names are drawn
/// as round shapes, the rest as the full rect) cut by its fill.
void AppendImageTriangles(const UiDrawItem& item, const Viewport& viewport, std::vector<SDL_Vertex>& out);

/// Screen point (origin bottom-left, y up) to target pixels (origin top-left).
SDL_FPoint ScreenToTarget(Vector2 screen, const Viewport& viewport);

}  // namespace nw
