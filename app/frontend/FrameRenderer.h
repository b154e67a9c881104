#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include <SDL_render.h>

#include "SceneGeometry.h"
#include "SdlHandles.h"
#include "TextRenderer.h"
#include "Viewport.h"

namespace nw {

class Engine;

/// What one drawn frame held.
struct FrameStats {
    int sceneTriangles = 0;
    int uiItems = 0;
};

/// Draws the engine's current frame into an SDL renderer: the main camera's view of the scene, then
/// the interface canvases, fitted into the target with letterbox bars.
class FrameRenderer {
public:
    explicit FrameRenderer(SDL_Renderer& renderer);

    /// `flashAlpha` is the haptic flash laid over the view.
    FrameStats Render(Engine& engine, float flashAlpha = 0.0f);
    /// Where the view sits in a target of the renderer's current output size.
    Viewport CurrentViewport() const;

private:
    void DrawInterface(Engine& engine, const Viewport& viewport, FrameStats& stats);
    void Flush();
    void DrawTriangles(const std::vector<SDL_Vertex>& vertices);
    void DrawOpaqueRun(const SDL_Vertex* vertices, std::size_t count);

    SDL_Renderer& renderer_;
    SceneGeometry scene_;
    TextRenderer text_;
    std::vector<SDL_Vertex> batch_;
};

/// A picture in memory with its own software renderer: drawing needs no window and no video driver,
/// and gives the same pixels on every machine.
class OffscreenFrame {
public:
    OffscreenFrame(int width, int height);
    /// False (with a log line) when the picture or its renderer could not be made.
    bool Ok() const { return frames_ != nullptr; }
    FrameStats Render(Engine& engine);
    /// Hands the picture over; the frame cannot draw afterwards.
    SurfaceHandle TakePicture();

private:
    SurfaceHandle surface_;
    RendererHandle renderer_;
    std::unique_ptr<FrameRenderer> frames_;
};

/// Draws the current frame into memory at the given size; null (with a log line) when it cannot.
SurfaceHandle RenderToSurface(Engine& engine, int width, int height);
/// Draws the current frame and writes it as a PNG; false (with a log line) when it cannot.
bool WriteScreenshot(Engine& engine, const std::filesystem::path& file, int width = 540, int height = 960);

}  // namespace nw
