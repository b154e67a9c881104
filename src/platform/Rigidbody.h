#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace nw {

/// Moves its object by its velocities on every fixed step; no gravity and no collision response.
/// A kinematic body ignores its velocities and moves only through MovePosition and MoveRotation.
/// Its colliders, and those of its children, count as moving for trigger detection.
class Rigidbody : public Component {
    NW_COMPONENT(Rigidbody)
public:
    /// World units per second.
    Vector3 velocity{0.0f};
    /// Radians per second about a world axis, its length being the speed.
    Vector3 angularVelocity{0.0f};
    bool isKinematic = false;

    /// Puts the body at a world position at the next fixed step.
    void MovePosition(Vector3 position);
    /// Gives the body a world rotation at the next fixed step.
    void MoveRotation(Quaternion rotation);

    void VisitFields(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;

    /// One fixed step of `seconds`: pending moves first, then the velocities.
    void Step(float seconds);

    int physicsSlot_ = -1;
    bool movePending_ = false;
    bool rotationPending_ = false;
    Vector3 pendingPosition_{0.0f};
    Quaternion pendingRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace nw
