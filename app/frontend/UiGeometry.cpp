#include "UiGeometry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>

#include <glm/geometric.hpp>

namespace nw {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kRoundSegments = 32;

/// What a sprite's name says it shows. The game has no image files: a few names are drawn as simple
/// shapes, everything else as the element's full rect.
enum class SpriteShape { Rect, Round, Gem, Block, Gear, SwitchOn, SwitchOff, Pyramid, Lock };

SpriteShape ShapeOf(std::string_view sprite) {
    std::string lower(sprite);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const auto has = [&lower](std::string_view word) { return lower.find(word) != std::string::npos; };
    if (has("haptics") || has("switch")) return has("off") ? SpriteShape::SwitchOff : SpriteShape::SwitchOn;
    if (has("gear")) return SpriteShape::Gear;
    if (has("pyramid")) return SpriteShape::Pyramid;
    if (has("padlock")) return SpriteShape::Lock;
    if (has("diamond") || has("gem")) return SpriteShape::Gem;
    if (has("block")) return SpriteShape::Block;
    for (std::string_view word : {"circle", "knob", "round", "dot", "disc", "coin", "clock"}) {
        if (has(word)) return SpriteShape::Round;
    }
    return SpriteShape::Rect;
}

/// The outline of a convex shape in the unit square, counter-clockwise.
std::vector<Vector2> Outline(SpriteShape shape) {
    switch (shape) {
        case SpriteShape::Round: {
            std::vector<Vector2> outline;
            for (int i = 0; i < kRoundSegments; ++i) {
                const float angle = 2.0f * kPi * static_cast<float>(i) / kRoundSegments;
                outline.emplace_back(0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle));
            }
            return outline;
        }
        case SpriteShape::Gem:  // a cut stone: flat table on top, point at the bottom
            return {{0.5f, 0.0f}, {1.0f, 0.62f}, {0.78f, 1.0f}, {0.22f, 1.0f}, {0.0f, 0.62f}};
        case SpriteShape::Pyramid:  // seen from the side
            return {{0.0f, 0.05f}, {1.0f, 0.05f}, {0.5f, 0.95f}};
        case SpriteShape::Lock:  // a padlock's body with its shackle rounded over the top
            return {{0.15f, 0.0f}, {0.85f, 0.0f},  {0.85f, 0.55f}, {0.72f, 0.88f},
                    {0.5f, 1.0f},  {0.28f, 0.88f}, {0.15f, 0.55f}};
        case SpriteShape::Block:  // a cube seen from above a corner
            return {{0.5f, 0.0f}, {0.95f, 0.24f}, {0.95f, 0.76f},
                    {0.5f, 1.0f}, {0.05f, 0.76f}, {0.05f, 0.24f}};
        default:
            return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    }
}

/// The art's own colour, which the image's colour tints; white for plain shapes.
Color ArtColor(SpriteShape shape) {
    if (shape == SpriteShape::SwitchOn) return {0.30f, 0.75f, 0.35f, 1.0f};
    if (shape == SpriteShape::SwitchOff) return {0.55f, 0.55f, 0.55f, 1.0f};
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

/// Shapes with a hole, as pairs of points (inner, outer) around it in the unit square: a gear round its
/// axle, or a switch's track round the knob (the knob is the hole, so the background shows in it).
/// `aspect` is the element's width over its height, so holes stay round.
std::vector<std::pair<Vector2, Vector2>> Ring(SpriteShape shape, float aspect) {
    constexpr int kSteps = 64;
    std::vector<std::pair<Vector2, Vector2>> ring;
    if (shape == SpriteShape::Gear) {
        constexpr int kTeeth = 8;
        for (int i = 0; i <= kSteps; ++i) {
            const float angle = 2.0f * kPi * static_cast<float>(i) / kSteps;
            const float tooth = std::fmod(static_cast<float>(i) * kTeeth / kSteps + 0.25f, 1.0f);
            const float outer = tooth < 0.5f ? 0.5f : 0.36f;
            const Vector2 direction(std::cos(angle), std::sin(angle));
            ring.emplace_back(Vector2(0.5f) + direction * 0.15f, Vector2(0.5f) + direction * outer);
        }
        return ring;
    }
    // A track of height 1 and width `aspect` with round ends; the knob sits at one end.
    const float width = std::max(aspect, 1.0f);
    const Vector2 knob(shape == SpriteShape::SwitchOn ? width - 0.5f : 0.5f, 0.5f);
    const auto inside = [width](Vector2 p) {
        const float x = std::clamp(p.x, 0.5f, width - 0.5f);
        return (p.x - x) * (p.x - x) + (p.y - 0.5f) * (p.y - 0.5f) <= 0.25f;
    };
    for (int i = 0; i <= kSteps; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / kSteps;
        const Vector2 direction(std::cos(angle), std::sin(angle));
        float low = 0.0f;
        float high = width;
        for (int step = 0; step < 20; ++step) {
            const float mid = 0.5f * (low + high);
            (inside(knob + direction * mid) ? low : high) = mid;
        }
        const auto toUnit = [width](Vector2 p) { return Vector2(p.x / width, p.y); };
        ring.emplace_back(toUnit(knob + direction * 0.36f), toUnit(knob + direction * low));
    }
    return ring;
}

/// Keeps the part of a convex polygon where dot(point, normal) <= limit.
std::vector<Vector2> ClipHalfPlane(const std::vector<Vector2>& polygon, Vector2 normal, float limit) {
    std::vector<Vector2> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2& from = polygon[i];
        const Vector2& to = polygon[(i + 1) % polygon.size()];
        const float dFrom = from.x * normal.x + from.y * normal.y - limit;
        const float dTo = to.x * normal.x + to.y * normal.y - limit;
        if (dFrom <= 0.0f) kept.push_back(from);
        if ((dFrom < 0.0f) != (dTo < 0.0f) && dFrom != dTo)
            kept.push_back(from + (to - from) * (dFrom / (dFrom - dTo)));
    }
    return kept;
}

/// Where a ray from the centre at `angle` leaves the sprite's outline (a circle or the square).
Vector2 Rim(float angle, bool round) {
    const Vector2 direction(std::cos(angle), std::sin(angle));
    const float reach = round ? 0.5f : 0.5f / std::max(std::abs(direction.x), std::abs(direction.y));
    return Vector2(0.5f) + direction * reach;
}

}  // namespace

SDL_FPoint ScreenToTarget(Vector2 screen, const Viewport& viewport) {
    return SDL_FPoint{static_cast<float>(viewport.x) + screen.x,
                      static_cast<float>(viewport.y + viewport.height) - screen.y};
}

SDL_Rect ClipRectInTarget(const std::optional<ScreenClip>& clip, const Viewport& viewport) {
    const SDL_Rect whole{viewport.x, viewport.y, viewport.width, viewport.height};
    if (!clip) return whole;
    const auto pixel = [](float v) { return static_cast<int>(std::clamp(std::round(v), -1e8f, 1e8f)); };
    const SDL_FPoint low = ScreenToTarget(Vector2(clip->min.x, clip->max.y), viewport);
    const SDL_FPoint high = ScreenToTarget(Vector2(clip->max.x, clip->min.y), viewport);
    if (!(low.x < high.x && low.y < high.y)) return SDL_Rect{viewport.x, viewport.y, 0, 0};
    const SDL_Rect wanted{pixel(low.x), pixel(low.y), pixel(high.x) - pixel(low.x),
                          pixel(high.y) - pixel(low.y)};
    SDL_Rect inside{viewport.x, viewport.y, 0, 0};
    SDL_IntersectRect(&wanted, &whole, &inside);
    return inside;
}

void AppendImageTriangles(const UiDrawItem& item, const Viewport& viewport, std::vector<SDL_Vertex>& out) {
    const auto byte = [](float channel) {
        return static_cast<Uint8>(std::clamp(std::isfinite(channel) ? channel : 0.0f, 0.0f, 1.0f) * 255.0f +
                                  0.5f);
    };
    const SpriteShape shape = ShapeOf(item.sprite);
    const Color art = ArtColor(shape);
    const SDL_Color color{byte(item.color.r * art.r), byte(item.color.g * art.g), byte(item.color.b * art.b),
                          byte(item.color.a * art.a)};
    if (color.a == 0) return;
    const bool round = shape == SpriteShape::Round;
    const float fill = std::clamp(std::isfinite(item.fillAmount) ? item.fillAmount : 0.0f, 0.0f, 1.0f);
    const bool filled = item.imageType == ImageType::Filled;
    if (filled && fill <= 0.0f) return;

    // The shape in the unit square, as one convex polygon or a fan from the centre.
    // The unit square maps onto the element's quad, which may be scaled, turned or seen in perspective.
    const auto& q = item.corners;  // lower-left, upper-left, upper-right, lower-right
    for (const Vector2& corner : q) {
        // A NaN or runaway size somewhere up the interface tree: nothing sane to draw.
        if (!(std::abs(corner.x) < 1e7f && std::abs(corner.y) < 1e7f)) return;
    }
    const auto place = [&](Vector2 uv) {
        const Vector2 screen = q[0] * (1 - uv.x) * (1 - uv.y) + q[3] * uv.x * (1 - uv.y) +
                               q[1] * (1 - uv.x) * uv.y + q[2] * uv.x * uv.y;
        return SDL_Vertex{ScreenToTarget(screen, viewport), color, SDL_FPoint{uv.x, 1.0f - uv.y}};
    };

    if (shape == SpriteShape::Gear || shape == SpriteShape::SwitchOn || shape == SpriteShape::SwitchOff) {
        const float height = glm::length(q[1] - q[0]);
        const float aspect = height > 0.0f ? glm::length(q[3] - q[0]) / height : 1.0f;
        const auto ring = Ring(shape, aspect);
        for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
            const SDL_Vertex in0 = place(ring[i].first);
            const SDL_Vertex out0 = place(ring[i].second);
            const SDL_Vertex in1 = place(ring[i + 1].first);
            const SDL_Vertex out1 = place(ring[i + 1].second);
            out.insert(out.end(), {in0, out0, out1, in0, out1, in1});
        }
        return;
    }

    std::vector<Vector2> polygon;
    if (filled && item.fillMethod == FillMethod::Radial360 && fill < 1.0f) {
        // Clockwise from the origin side: bottom, right, top, left.
        const float start = -0.5f * kPi + 0.5f * kPi * static_cast<float>(std::clamp(item.fillOrigin, 0, 3));
        const int steps = std::max(2, static_cast<int>(std::ceil(fill * kRoundSegments)));
        polygon.emplace_back(0.5f, 0.5f);
        for (int i = 0; i <= steps; ++i)
            polygon.push_back(Rim(start - 2.0f * kPi * fill * static_cast<float>(i) / steps, round));
    } else {
        polygon = Outline(shape);
        if (filled && fill < 1.0f) {
            const bool fromEnd = item.fillOrigin == 1;
            if (item.fillMethod == FillMethod::Vertical) {
                polygon = fromEnd ? ClipHalfPlane(polygon, {0, -1}, -(1.0f - fill))
                                  : ClipHalfPlane(polygon, {0, 1}, fill);
            } else {
                polygon = fromEnd ? ClipHalfPlane(polygon, {-1, 0}, -(1.0f - fill))
                                  : ClipHalfPlane(polygon, {1, 0}, fill);
            }
        }
    }
    if (polygon.size() < 3) return;

    const SDL_Vertex first = place(polygon[0]);
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        out.push_back(first);
        out.push_back(place(polygon[i]));
        out.push_back(place(polygon[i + 1]));
    }
}

}  // namespace nw
