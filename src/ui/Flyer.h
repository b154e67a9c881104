#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Math.h"

namespace nw {

/// A decoration that flies once along one of its paths across the view, then removes itself.
class Flyer : public Component {
    NW_COMPONENT(Flyer)
public:
    /// A path given in viewport points (0..1 across and up the screen).
    struct Trajectory {
        std::vector<Vector2> viewportPoints;

        /// The points the main camera sees there, `camDistance` in front of it; none without a camera.
        std::vector<Vector3> GetWorldPoints(Engine& engine, float camDistance) const;
        static float GetLength(const std::vector<Vector3>& worldPoints);

        void VisitFields(FieldVisitor& v) { v("viewportPoints", viewportPoints, {.maxLength = 64}); }
    };

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    /// Seconds the flight takes; 0 before it started or when there was nothing to fly.
    float FlightSeconds() const { return flightSeconds; }

private:
    float camDistance = 10.0f;
    float speed = 1.0f;
    bool lookAtDirection = true;
    std::vector<Trajectory> trajectories;
    float flightSeconds = 0.0f;
};

}  // namespace nw
