#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/Renderer.h"

namespace nw {

/// A ribbon behind a moving object: keeps the object's recent positions for the front end to draw.
class TrailRenderer : public Renderer {
    NW_COMPONENT(TrailRenderer)
public:
    /// One remembered position and the game time it was taken.
    struct Point {
        Vector3 position{0.0f};
        double time = 0.0;
    };

    /// Seconds a point stays in the trail.
    float time = 0.5f;
    /// While false no new points are added; the old ones still fade out.
    bool emitting = true;
    /// A point is added once the object has moved this far from the last one.
    float minVertexDistance = 0.1f;
    float width = 0.2f;

    /// Removes every point (after a teleport, so no streak joins the old and new places).
    void Clear() { points_.clear(); }
    /// Oldest first.
    const std::vector<Point>& Points() const { return points_; }

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;

    /// Points beyond this many are dropped, oldest first, so a fast object cannot grow the trail
    /// without bound.
    static constexpr std::size_t kMaximumPoints = 256;

private:
    std::vector<Point> points_;
};

}  // namespace nw
