#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace nw {

/// Walks its object on the ground towards a destination: straight, at `speed` world units a second,
/// on fixed steps, turning to face where it goes, until it is within `stoppingDistance`. There are no
/// obstacles to avoid on our flat ground, so the path is the straight line.
class NavMeshAgent : public Component {
    NW_COMPONENT(NavMeshAgent)
public:
    float speed = 3.5f;
    float stoppingDistance = 0.0f;

    /// Starts a walk towards `target` (its height is ignored: the agent stays on its ground).
    void SetDestination(Vector3 target);
    Vector3 Destination() const { return destination; }
    bool HasDestination() const { return hasDestination; }
    /// Stops where it is; a later SetDestination walks again.
    void ResetPath() { hasDestination = false; }
    /// Ground distance left to the destination; 0 without one.
    float RemainingDistance() const;
    /// Whether the agent is within its stopping distance of its destination (or has none).
    bool HasArrived() const;

    void FixedUpdate() override;
    void VisitFields(FieldVisitor& v) override;

private:
    Vector3 destination{0.0f};
    bool hasDestination = false;
};

}  // namespace nw
