#pragma once

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace nw {

class Collider;

/// A half-line from `origin` along the unit vector `direction`.
struct Ray {
    Ray() = default;
    /// Normalises `direction`; a zero or non-finite direction leaves a ray that hits nothing.
    Ray(Vector3 rayOrigin, Vector3 rayDirection) : origin(rayOrigin) {
        const float length = glm::length(rayDirection);
        direction = std::isfinite(length) && length > 0.0f ? rayDirection / length : Vector3(0.0f);
    }

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
    /// True when the ray can hit anything: finite origin and a unit direction.
    bool IsValid() const {
        return std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z) &&
               glm::dot(direction, direction) > 0.5f;
    }

    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
};

/// Where a ray met a collider.
struct RaycastHit {
    Vector3 point{0.0f};
    /// Unit surface normal at `point`, facing the ray's origin side.
    Vector3 normal{0.0f};
    float distance = std::numeric_limits<float>::infinity();
    Ref<Collider> collider;
};

}  // namespace nw
