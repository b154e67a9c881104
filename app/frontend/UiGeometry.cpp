#include "UiGeometry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace nw {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kRoundSegments = 32;

bool IsRoundSprite(std::string_view sprite) {
    std::string lower(sprite);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (std::string_view word : {"circle", "knob", "round", "dot", "disc"}) {
        if (lower.find(word) != std::string::npos) return true;
    }
    return false;
}

/// The outline of the sprite in the unit square, counter-clockwise.
std::vector<Vector2> Outline(bool round) {
    if (!round) return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<Vector2> outline;
    for (int i = 0; i < kRoundSegments; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / kRoundSegments;
        outline.emplace_back(0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle));
    }
    return outline;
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

/// Where a ray from the centre at `angle` leaves the sprite's outline.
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

void AppendImageTriangles(const UiDrawItem& item, const Viewport& viewport, std::vector<SDL_Vertex>& out) {
    const auto byte = [](float channel) {
        return static_cast<Uint8>(std::clamp(std::isfinite(channel) ? channel : 0.0f, 0.0f, 1.0f) * 255.0f +
                                  0.5f);
    };
    const SDL_Color color{byte(item.color.r), byte(item.color.g), byte(item.color.b), byte(item.color.a)};
    if (color.a == 0) return;
    const bool round = IsRoundSprite(item.sprite);
    const float fill = std::clamp(std::isfinite(item.fillAmount) ? item.fillAmount : 0.0f, 0.0f, 1.0f);
    const bool filled = item.imageType == ImageType::Filled;
    if (filled && fill <= 0.0f) return;

    // The shape in the unit square, as one convex polygon or a fan from the centre.
    std::vector<Vector2> polygon;
    if (filled && item.fillMethod == FillMethod::Radial360 && fill < 1.0f) {
        // Clockwise from the origin side: bottom, right, top, left.
        const float start = -0.5f * kPi + 0.5f * kPi * static_cast<float>(std::clamp(item.fillOrigin, 0, 3));
        const int steps = std::max(2, static_cast<int>(std::ceil(fill * kRoundSegments)));
        polygon.emplace_back(0.5f, 0.5f);
        for (int i = 0; i <= steps; ++i)
            polygon.push_back(Rim(start - 2.0f * kPi * fill * static_cast<float>(i) / steps, round));
    } else {
        polygon = Outline(round);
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

    // The unit square maps onto the element's quad, which may be scaled, turned or seen in perspective.
    const auto& q = item.corners;  // lower-left, upper-left, upper-right, lower-right
    const auto place = [&](Vector2 uv) {
        const Vector2 screen = q[0] * (1 - uv.x) * (1 - uv.y) + q[3] * uv.x * (1 - uv.y) +
                               q[1] * (1 - uv.x) * uv.y + q[2] * uv.x * uv.y;
        return SDL_Vertex{ScreenToTarget(screen, viewport), color, SDL_FPoint{uv.x, 1.0f - uv.y}};
    };
    for (const Vector2& corner : q) {
        // A NaN or runaway size somewhere up the interface tree: nothing sane to draw.
        if (!(std::abs(corner.x) < 1e7f && std::abs(corner.y) < 1e7f)) return;
    }
    const SDL_Vertex first = place(polygon[0]);
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        out.push_back(first);
        out.push_back(place(polygon[i]));
        out.push_back(place(polygon[i + 1]));
    }
}

}  // namespace nw
