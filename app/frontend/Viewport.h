#pragma once

namespace nw {

/// Where the game's portrait view sits in the render target, in target pixels (origin top-left).
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 540;
    int height = 960;
};

/// The largest rectangle of the view's aspect centred in a target of the given size: the rest of
/// the target is letterbox bars, so a resized window never stretches the view.
Viewport FitViewport(int targetWidth, int targetHeight, int viewWidth = 540, int viewHeight = 960);

}  // namespace nw
