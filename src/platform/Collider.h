#pragma once

#include <array>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ray.h"

namespace nw {

class Rigidbody;

/// A collider's world-space form for one query: an oriented box, a sphere or a capsule, with its
/// axis-aligned bounds. Non-finite transforms give an invalid shape that touches nothing.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };

    Kind kind = Kind::Sphere;
    bool valid = false;
    Vector3 center{0.0f};
    /// Unit axes of the box (for a capsule, of its frame).
    std::array<Vector3, 3> axes{Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
    /// Half sizes along `axes` of the box (for a capsule, of its bounding box).
    Vector3 halfExtents{0.0f};
    /// Sphere and capsule radius.
    float radius = 0.0f;
    /// Ends of the capsule's inner segment (equal for a sphere-like capsule).
    Vector3 segmentA{0.0f};
    Vector3 segmentB{0.0f};
    Vector3 boundsMin{0.0f};
    Vector3 boundsMax{0.0f};
};

/// True when two shapes touch. Exact for every pair except a box and a capsule whose axis is not
/// parallel to one of the box's axes: that pair tests the box against the capsule's bounding box
/// (separating axes), so it may report a touch near the capsule's rounded ends.
bool ShapesOverlap(const ColliderShape& a, const ColliderShape& b);

/// Exact ray cast against one shape; a ray that starts inside the shape does not hit it.
bool RaycastShape(const ColliderShape& shape, const Ray& ray, float maxDistance, Vector3& point,
                  Vector3& normal, float& distance);

/// Base of the shapes the physics system knows. It takes part in ray casts and trigger detection
/// while it is enabled on an active object; its object's layer (0..31) is matched against masks.
class Collider : public Component {
public:
    /// Reports overlaps (OnTriggerEnter/Exit) instead of being solid.
    bool isTrigger = false;
    /// Offset of the shape in the object's local space.
    Vector3 center{0.0f};

    int Layer() const;
    /// The enabled rigid body on this object or the nearest ancestor; null for a static collider.
    Rigidbody* AttachedRigidbody() const;
    /// The shape in world space from the object's position, rotation and lossy scale.
    ColliderShape WorldShape() const {
        ColliderShape shape;
        ComputeWorldShape(shape);
        return shape;
    }
    /// Writes the world shape into `shape` (the physics step reuses its storage).
    virtual void ComputeWorldShape(ColliderShape& shape) const = 0;
    /// Casts against this collider alone (layers and triggers are not considered).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance);

    void VisitFields(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;

    /// The settings the world shape is made from, besides the transform: when they and the rotation
    /// and scale are unchanged, the physics step only moves the last shape.
    virtual std::array<float, 7> ShapeParameters() const = 0;

    int physicsSlot_ = -1;
};

/// A box of `size` (local units) around `center`.
class BoxCollider : public Collider {
    NW_COMPONENT(BoxCollider)
public:
    Vector3 size{1.0f};

    void ComputeWorldShape(ColliderShape& shape) const override;
    void VisitFields(FieldVisitor& visitor) override;

private:
    std::array<float, 7> ShapeParameters() const override;
};

/// A sphere of `radius` around `center`, scaled by the largest axis of the lossy scale.
class SphereCollider : public Collider {
    NW_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;

    void ComputeWorldShape(ColliderShape& shape) const override;
    void VisitFields(FieldVisitor& visitor) override;

private:
    std::array<float, 7> ShapeParameters() const override;
};

/// A capsule along local axis `direction` (0 = x, 1 = y, 2 = z); `height` includes both caps.
class CapsuleCollider : public Collider {
    NW_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    void ComputeWorldShape(ColliderShape& shape) const override;
    void VisitFields(FieldVisitor& visitor) override;

private:
    std::array<float, 7> ShapeParameters() const override;
};

}  // namespace nw
