#include "FrameRenderer.h"

#include <algorithm>
#include <cmath>

#include <SDL_image.h>
#include <fmt/format.h>

#include "UiGeometry.h"
#include "platform/Camera.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/UiDrawList.h"

namespace nw {

namespace {

const SDL_Color kLetterbox{12, 10, 8, 255};
const SDL_Color kNoCamera{30, 26, 22, 255};

Uint8 ToByte(float channel) {
    return static_cast<Uint8>(std::clamp(std::isfinite(channel) ? channel : 0.0f, 0.0f, 1.0f) * 255.0f +
                              0.5f);
}

void FillRect(SDL_Renderer& renderer, const Viewport& v, SDL_Color color) {
    SDL_SetRenderDrawColor(&renderer, color.r, color.g, color.b, color.a);
    const SDL_Rect rect{v.x, v.y, v.width, v.height};
    SDL_RenderFillRect(&renderer, &rect);
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

/// The rectangle that two triangles cover when together they make one axis-aligned quad of one
/// colour: panels, bars and the ground seen from above are drawn as such quads.
bool AsRectangle(const SDL_Vertex* v, SDL_FRect& rect) {
    for (int i = 1; i < 6; ++i) {
        if (!SameColor(v[i].color, v[0].color)) return false;
    }
    float left = v[0].position.x, right = left, top = v[0].position.y, bottom = top;
    for (int i = 1; i < 6; ++i) {
        left = std::min(left, v[i].position.x);
        right = std::max(right, v[i].position.x);
        top = std::min(top, v[i].position.y);
        bottom = std::max(bottom, v[i].position.y);
    }
    // Projected corners of a face seen square-on differ in the last bits; a hundredth of a pixel
    // changes no pixel.
    constexpr float kSlack = 0.01f;
    const auto near = [](float a, float b) { return std::abs(a - b) <= kSlack; };
    for (int i = 0; i < 6; ++i) {
        const SDL_FPoint& p = v[i].position;
        if ((!near(p.x, left) && !near(p.x, right)) || (!near(p.y, top) && !near(p.y, bottom))) return false;
    }
    const auto area = [](const SDL_Vertex* t) {
        return std::abs((t[1].position.x - t[0].position.x) * (t[2].position.y - t[0].position.y) -
                        (t[2].position.x - t[0].position.x) * (t[1].position.y - t[0].position.y)) *
               0.5f;
    };
    const float whole = (right - left) * (bottom - top);
    // Both halves, not one half twice.
    if (!(whole > 0.0f) || std::abs(area(v) + area(v + 3) - whole) > whole * 1e-3f) return false;
    rect = SDL_FRect{left, top, right - left, bottom - top};
    return true;
}

}  // namespace

FrameRenderer::FrameRenderer(SDL_Renderer& renderer) : renderer_(renderer), text_(renderer) {}

Viewport FrameRenderer::CurrentViewport() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(&renderer_, &width, &height);
    return FitViewport(width, height);
}

FrameStats FrameRenderer::Render(Engine& engine, float flashAlpha) {
    FrameStats stats;
    const Viewport viewport = CurrentViewport();
    SDL_RenderSetClipRect(&renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(&renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
    SDL_RenderClear(&renderer_);
    const SDL_Rect clip{viewport.x, viewport.y, viewport.width, viewport.height};
    SDL_RenderSetClipRect(&renderer_, &clip);

    Camera* camera = Camera::Main(engine);
    if (camera != nullptr) {
        // The camera's aspect and the interface's screen follow the view's real size.
        camera->pixelWidth = viewport.width;
        camera->pixelHeight = viewport.height;
        const Color& c = camera->backgroundColor;
        FillRect(renderer_, viewport, SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), 255});
        scene_.Build(engine, *camera, viewport);
        DrawTriangles(scene_.Vertices());
        stats.sceneTriangles = scene_.TriangleCount();
    } else {
        FillRect(renderer_, viewport, kNoCamera);
    }

    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
    DrawInterface(engine, viewport, stats);
    if (flashAlpha > 0.0f) FillRect(renderer_, viewport, SDL_Color{255, 255, 255, ToByte(flashAlpha)});
    text_.EndFrame();
    SDL_RenderSetClipRect(&renderer_, nullptr);
    return stats;
}

void FrameRenderer::DrawInterface(Engine& engine, const Viewport& viewport, FrameStats& stats) {
    batch_.clear();
    const SDL_Rect whole = ClipRectInTarget(std::nullopt, viewport);
    SDL_Rect clip = whole;
    for (const UiDrawItem& item : CollectUiDrawList(engine)) {
        // Items under a list's mask draw inside it; a change of clip draws what was batched first.
        const SDL_Rect wanted = ClipRectInTarget(item.clip, viewport);
        if (!SDL_RectEquals(&wanted, &clip)) {
            Flush();
            clip = wanted;
            // An empty rect would mean "no clip" to SDL; such items have nothing to show.
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(&renderer_, &clip);
        }
        if (clip.w <= 0 || clip.h <= 0) continue;
        if (item.kind == UiDrawKind::Image) {
            AppendImageTriangles(item, viewport, batch_);
            ++stats.uiItems;
            continue;
        }
        // Text sits on top of the images before it, so they are drawn first.
        Flush();
        SDL_FPoint low{1e9f, 1e9f};
        SDL_FPoint high{-1e9f, -1e9f};
        const bool usable = std::all_of(item.corners.begin(), item.corners.end(), [](const Vector2& c) {
            return std::abs(c.x) < 1e7f && std::abs(c.y) < 1e7f;  // false for NaN too
        });
        if (!usable) continue;
        for (const Vector2& corner : item.corners) {
            const SDL_FPoint p = ScreenToTarget(corner, viewport);
            low = SDL_FPoint{std::min(low.x, p.x), std::min(low.y, p.y)};
            high = SDL_FPoint{std::max(high.x, p.x), std::max(high.y, p.y)};
        }
        text_.Draw(item.runs, item.alignment, SDL_FRect{low.x, low.y, high.x - low.x, high.y - low.y},
                   item.pixelsPerUnit);
        ++stats.uiItems;
    }
    Flush();
    SDL_RenderSetClipRect(&renderer_, &whole);
}

void FrameRenderer::Flush() {
    DrawTriangles(batch_);
    batch_.clear();
}

void FrameRenderer::DrawTriangles(const std::vector<SDL_Vertex>& vertices) {
    // Opaque runs draw without blending: the software rasteriser then writes spans straight away,
    // several times faster than blending every pixel. The order of the runs is kept.
    std::size_t start = 0;
    while (start < vertices.size()) {
        const bool opaque = vertices[start].color.a == 255;
        std::size_t end = start;
        while (end < vertices.size() && (vertices[end].color.a == 255) == opaque) end += 3;
        SDL_SetRenderDrawBlendMode(&renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (opaque) {
            DrawOpaqueRun(vertices.data() + start, end - start);
        } else {
            SDL_RenderGeometry(&renderer_, nullptr, vertices.data() + start, static_cast<int>(end - start),
                               nullptr, 0);
        }
        start = end;
    }
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
}

void FrameRenderer::DrawOpaqueRun(const SDL_Vertex* vertices, std::size_t count) {
    // An opaque one-coloured rectangle is a fill, which the software renderer does a row at a time
    // instead of testing every pixel against three edges: most of the screen is such rectangles.
    std::size_t drawn = 0;
    std::size_t at = 0;
    SDL_FRect rect;
    while (at + 6 <= count) {
        if (!AsRectangle(vertices + at, rect)) {
            at += 3;
            continue;
        }
        if (at > drawn)
            SDL_RenderGeometry(&renderer_, nullptr, vertices + drawn, static_cast<int>(at - drawn), nullptr,
                               0);
        const SDL_Color& c = vertices[at].color;
        SDL_SetRenderDrawColor(&renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(&renderer_, &rect);
        at += 6;
        drawn = at;
    }
    if (count > drawn)
        SDL_RenderGeometry(&renderer_, nullptr, vertices + drawn, static_cast<int>(count - drawn), nullptr,
                           0);
}

OffscreenFrame::OffscreenFrame(int width, int height)
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                              SDL_PIXELFORMAT_ARGB8888)) {
    if (!surface_) {
        Debug::LogError(fmt::format("No memory for a {}x{} picture: {}", width, height, SDL_GetError()));
        return;
    }
    renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!renderer_) {
        Debug::LogError(fmt::format("The software renderer could not start: {}", SDL_GetError()));
        return;
    }
    frames_ = std::make_unique<FrameRenderer>(*renderer_);
}

FrameStats OffscreenFrame::Render(Engine& engine) {
    if (!frames_) return {};
    const FrameStats stats = frames_->Render(engine);
    SDL_RenderPresent(renderer_.get());
    return stats;
}

SurfaceHandle OffscreenFrame::TakePicture() {
    frames_.reset();
    renderer_.reset();
    return std::move(surface_);
}

SurfaceHandle RenderToSurface(Engine& engine, int width, int height) {
    OffscreenFrame frame(width, height);
    if (!frame.Ok()) return nullptr;
    frame.Render(engine);
    return frame.TakePicture();
}

bool WriteScreenshot(Engine& engine, const std::filesystem::path& file, int width, int height) {
    SurfaceHandle surface = RenderToSurface(engine, width, height);
    if (!surface) return false;
    if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
        Debug::LogError(
            fmt::format("The screenshot could not be written to {}: {}", file.string(), IMG_GetError()));
        return false;
    }
    Debug::Log(fmt::format("Screenshot written to {}", file.string()));
    return true;
}

}  // namespace nw
