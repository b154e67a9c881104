#pragma once

#include <functional>

#include <SDL_render.h>

#include "SdlHandles.h"

namespace nw {

/// The window's SDL renderer, picked for the machine, and how a finished frame is shown on it.
///
/// Where GL has no GPU to reach, Mesa draws it on the CPU with an LLVM-compiled rasteriser: ~85 MB of
/// code and buffers and about twice the CPU of SDL's own software renderer, which also gives exactly
/// the pixels of a screenshot. So without a GPU device the window draws in software, with no GL at all;
/// SDL_RENDER_DRIVER still picks a renderer by name.
class WindowRenderer {
public:
    explicit WindowRenderer(SDL_Window& window);

    /// False (with a log line) when no renderer could be made.
    bool Ok() const { return renderer_ != nullptr; }
    SDL_Renderer& Get() const { return *renderer_; }

    /// Shows the frame drawn since the last call.
    void Present();

private:
    RendererHandle renderer_;
    /// Hands GL's queued work to the driver where presenting does not (empty elsewhere).
    std::function<void()> submit_;
};

/// True when GL on this machine would draw on the CPU: no GPU device is reachable, or the environment
/// asks Mesa for software drawing.
bool GlDrawsOnTheCpu();

}  // namespace nw
