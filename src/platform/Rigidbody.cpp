/*
 * Moves an object by stored targets and by velocities, one fixed step at a time. MovePosition and
 * MoveRotation only record a target and raise a flag; Step consumes each flag once, then adds the
 * velocities on top unless the body is kinematic. Enabling and disabling the component joins and
 * leaves the Physics system.
 */
#include "Rigidbody.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine.h"
#include "FieldVisitor.h"
#include "GameObject.h"
#include "Physics.h"

namespace nw {

namespace {

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void Rigidbody::MovePosition(Vector3 position) {
    if (!Finite(position)) return;
    pendingPosition_ = position;
    movePending_ = true;
}

// A zero or non-finite quaternion cannot be normalized, so the request is dropped and an earlier
// pending rotation stays.
void Rigidbody::MoveRotation(Quaternion rotation) {
    const float length = glm::length(rotation);
    if (!std::isfinite(length) || length <= 0.0f) return;
    pendingRotation_ = rotation / length;
    rotationPending_ = true;
}

void Rigidbody::Step(float seconds) {
    Transform& transform = GetTransform();
    if (movePending_) {
        movePending_ = false;
        transform.SetPosition(pendingPosition_);
    }
    if (rotationPending_) {
        rotationPending_ = false;
        transform.SetRotation(pendingRotation_);
    }
    // Stands below the pending moves, which a kinematic body must still carry out.
    if (isKinematic) return;
    // Most bodies stand: the cheap test first.
    if ((velocity.x != 0.0f || velocity.y != 0.0f || velocity.z != 0.0f) && Finite(velocity)) {
        const Vector3 moved = transform.Position() + velocity * seconds;
        // A huge velocity must not carry the object to infinity, where every later query turns NaN.
        if (Finite(moved)) transform.SetPosition(moved);
    }
    if (angularVelocity == Vector3(0.0f)) return;
    const float speed = glm::length(angularVelocity);
    if (std::isfinite(speed) && speed > 0.0f) {
        // Drops whole turns: 7 radians per second over 1 second leaves about 0.717.
        const float angle = std::fmod(speed * seconds, 2.0f * glm::pi<float>());
        if (std::isfinite(angle)) {
            const Quaternion turn = glm::angleAxis(angle, angularVelocity / speed);
            // Multiplying from the left turns about a world axis; normalizing keeps rounding
            // errors from piling up.
            transform.SetRotation(glm::normalize(turn * transform.Rotation()));
        }
    }
}

void Rigidbody::VisitFields(FieldVisitor& visitor) {
    visitor("velocity", velocity);
    visitor("angularVelocity", angularVelocity);
    visitor("isKinematic", isKinematic);
}

void Rigidbody::OnEnable() {
    GetEngine().System<Physics>().Register(*this);
}

void Rigidbody::OnDisable() {
    if (Physics* physics = GetEngine().FindSystem<Physics>()) physics->Unregister(*this);
}

}  // namespace nw
