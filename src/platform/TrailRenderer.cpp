/*
 * Keeps a time-stamped list of where the object has been, oldest first. Each late update drops the
 * points older than the lifetime, then may append the current position, so points go on expiring
 * after emission stops.
 */
#include "TrailRenderer.h"

#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "Debug.h"
#include "Engine.h"
#include "GameObject.h"

namespace nw {

void TrailRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v("time", time, {.min = 0.0});
    v("emitting", emitting);
    v("minVertexDistance", minVertexDistance, {.min = 0.0});
    v("width", width, {.min = 0.0});
}

void TrailRenderer::Awake() {
    if (!std::isfinite(time) || time < 0.0f) {
        Debug::LogWarning(fmt::format("TrailRenderer on '{}': time {} is not a duration; using 0",
                                      GetGameObject().name, time));
        time = 0.0f;
    }
}

void TrailRenderer::LateUpdate() {
    const double now = GetEngine().Time().time;
    // Checked again here because the field is public and can change after Awake.
    const double lifetime = std::isfinite(time) && time > 0.0f ? time : 0.0;
    std::size_t expired = 0;
    while (expired < points_.size() && now - points_[expired].time > lifetime) ++expired;
    points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));
    if (!emitting || lifetime <= 0.0) return;

    const Vector3 position = GetTransform().Position();
    const float spacing =
        std::isfinite(minVertexDistance) && minVertexDistance > 0.0f ? minVertexDistance : 0.0f;
    // With a spacing of 0 this is never true, so a point is added at each call, even at rest.
    if (!points_.empty() && glm::distance(points_.back().position, position) < spacing) {
        return;
    }
    if (points_.size() >= kMaximumPoints) points_.erase(points_.begin());
    points_.push_back({position, now});
}

}  // namespace nw
