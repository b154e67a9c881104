#include "NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/FieldVisitor.h"
#include "platform/Transform.h"

namespace nw {

void NavMeshAgent::VisitFields(FieldVisitor& v) {
    v("speed", speed, {.min = 0.0});
    v("stoppingDistance", stoppingDistance, {.min = 0.0});
}

void NavMeshAgent::SetDestination(Vector3 target) {
    destination = target;
    hasDestination = true;
}

float NavMeshAgent::RemainingDistance() const {
    if (!hasDestination) return 0.0f;
    Vector3 offset = destination - GetTransform().Position();
    offset.y = 0.0f;
    return std::sqrt(glm::dot(offset, offset));
}

bool NavMeshAgent::HasArrived() const {
    return RemainingDistance() <= stoppingDistance;
}

void NavMeshAgent::FixedUpdate() {
    if (!hasDestination) return;
    // A speed that is not a number would put the object nowhere; it stands instead.
    if (!(speed > 0.0f) || !std::isfinite(speed)) return;
    Transform& transform = GetTransform();
    const Vector3 position = transform.Position();
    Vector3 offset = destination - position;
    offset.y = 0.0f;
    const float left = std::sqrt(glm::dot(offset, offset));
    if (left <= stoppingDistance || left < 1e-6f) return;
    const Vector3 heading = offset / left;
    const float step = speed * GetEngine().Time().fixedDeltaTime;
    // It stops at the edge of its stopping distance, not past it.
    const float travel = std::min(step, left - stoppingDistance);
    transform.SetPosition(position + heading * travel);
    transform.LookAt(transform.Position() + heading);
}

}  // namespace nw
