/*
 * Turns collider components into world-space shapes and tests those shapes for overlap and ray
 * hits. Each ComputeWorldShape places the local centre and axes through WorldFrame, fills in the
 * fields of its kind and ends in Finish, which adds the bounds. ShapesOverlap and RaycastShape
 * then work from the finished ColliderShape alone: they drop invalid shapes, try a cheap test on
 * the bounds, and only then pick the routine for the kinds involved. Colliders register with
 * Physics while enabled.
 */
#include "Collider.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "Engine.h"
#include "GameObject.h"
#include "Physics.h"
#include "Rigidbody.h"

namespace nw {

namespace {

// Mostly compared with squared lengths, where it stands for a length of about 1e-6; RayBox
// compares it with a plain cosine.
constexpr float kParallel = 1e-12f;

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// The object's world frame: where the local point `localCenter` lands, and the unit axes and scale
/// of its local axes.
struct Frame {
    Vector3 center{0.0f};
    std::array<Vector3, 3> axes{Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
    // Magnitudes only: a mirrored axis shows as a flipped entry in axes, not as a negative scale.
    Vector3 scale{1.0f};
    bool valid = false;
};

/// The unit axis and the scale of one column of a basis.
void Column(Vector3 column, Vector3 fallback, Vector3& axis, float& scale) {
    // A column of zero length has no direction, so the fallback stands in while the scale stays 0
    // and the shape goes flat. A non-finite scale is kept as well, and makes WorldFrame mark the
    // frame invalid.
    scale = glm::length(column);
    axis = scale > 0.0f && std::isfinite(scale) ? column / scale : fallback;
}

Frame WorldFrame(const Transform& transform, Vector3 localCenter) {
    Frame frame;
    if (transform.Parent() == nullptr) {
        // Roots are the common case: the rotation's columns are the axes and the local scale is the
        // scale, so no matrix product and no square root is needed.
        Quaternion q = transform.LocalRotation();
        const float lengthSquared = glm::dot(q, q);
        // Small drift is tolerated to save the root. A zero quaternion turns into NaN, which
        // spreads to the centre and leaves the frame invalid.
        if (std::abs(lengthSquared - 1.0f) > 1e-4f) q = q / std::sqrt(lengthSquared);  // NaN if zero
        const glm::mat3 rotation = glm::mat3_cast(q);
        const Vector3 scale = transform.LocalScale();
        // Mirroring moves into the axis, as it does for the matrix columns in the other branch.
        // With scale x = -2, axis 0 is reversed and the scale is 2.
        frame.axes[0] = scale.x < 0.0f ? -rotation[0] : rotation[0];
        frame.axes[1] = scale.y < 0.0f ? -rotation[1] : rotation[1];
        frame.axes[2] = scale.z < 0.0f ? -rotation[2] : rotation[2];
        frame.scale = glm::abs(scale);
        // Uses the signed scale, unlike frame.scale, so a local centre of (1, 0, 0) under scale x
        // = -2 lands 2 units on the negative side.
        frame.center = transform.LocalPosition() + rotation * (scale * localCenter);
    } else {
        const glm::mat4 m = transform.LocalToWorldMatrix();
        const glm::mat3 basis(m);
        // The matrix already holds the parents' transforms, so its last column is the object's
        // world position.
        frame.center = Vector3(m[3]) + basis * localCenter;
        Column(basis[0], Vector3(1, 0, 0), frame.axes[0], frame.scale.x);
        Column(basis[1], Vector3(0, 1, 0), frame.axes[1], frame.scale.y);
        Column(basis[2], Vector3(0, 0, 1), frame.axes[2], frame.scale.z);
    }
    // The axes need no check of their own: the fallback covers bad columns, and a bad root
    // rotation shows in the centre.
    frame.valid = Finite(frame.center) && Finite(frame.scale);
    return frame;
}

float MaxComponent(Vector3 v) {
    return std::max(v.x, std::max(v.y, v.z));
}

void Finish(ColliderShape& shape, Vector3 extent) {
    // Set shape.valid before calling, because this can only turn it from true to false. The extent
    // is the half size along the world axes, not along the shape's own.
    shape.boundsMin = shape.center - extent;
    shape.boundsMax = shape.center + extent;
    shape.valid = shape.valid && Finite(shape.boundsMin) && Finite(shape.boundsMax);
}

Vector3 BoxExtent(const std::array<Vector3, 3>& axes, Vector3 half) {
    // Each local half size adds its share to every world axis. A box of half sizes (1, 1, 1)
    // turned 45 degrees about z reaches 1.414 along x and y and 1 along z.
    return glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
}

float SegmentParameter(Vector3 point, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // A segment shrunk to a point counts as its start; the negated comparison also sends NaN here.
    if (!(lengthSquared > kParallel)) return 0.0f;
    // From (0, 0, 0) to (4, 0, 0), the point (3, 5, 0) gives 12 / 16 = 0.75, and (6, 0, 0) gives
    // 1.5, clamped to the end at 1.
    return std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f);
}

float PointSegmentDistanceSquared(Vector3 point, Vector3 a, Vector3 b) {
    const Vector3 closest = a + (b - a) * SegmentParameter(point, a, b);
    const Vector3 d = point - closest;
    return glm::dot(d, d);
}

// Closest points of two segments, after Ericson's "Real-Time Collision Detection", 5.1.9.
float SegmentSegmentDistanceSquared(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    const Vector3 d1 = q1 - p1;
    const Vector3 d2 = q2 - p2;
    const Vector3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    // Both segments are points, as for two spheres, and the divisions below would be by zero.
    if (a <= kParallel && e <= kParallel) {
        return glm::dot(r, r);
    }
    if (a <= kParallel) {
        // The first segment is a point, so s stays 0 and only the place on the second is sought.
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kParallel) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            // Equals a * e times the squared sine of the angle between the segments, so it
            // vanishes when they are parallel. Any s serves as a start then, and 0 is taken.
            const float denom = a * e - b * b;
            s = denom > kParallel ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            // Best point on the second segment's line for this s, not yet clamped. If it falls
            // outside 0..1, t is fixed at that end and s must be solved again for it, or the
            // distance would come out too large.
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vector3 gap = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(gap, gap);
}

bool WithinRadius(float distanceSquared, float radius) {
    // Touching counts as overlapping. Comparing squares avoids a root.
    return distanceSquared <= radius * radius;
}

bool BoxSphere(const ColliderShape& box, Vector3 center, float radius) {
    const Vector3 d = center - box.center;
    Vector3 closest = box.center;
    for (int i = 0; i < 3; ++i) {
        const Vector3 axis = box.axes[static_cast<std::size_t>(i)];
        // Walks from the box's centre along each axis, no further than the face, which ends at the
        // box point nearest the sphere. With half sizes of 1 at the origin and a sphere at (3, 0,
        // 0), that is (1, 0, 0), so a radius of 2 just touches. A sphere centre inside the box
        // gives a gap of 0.
        closest += axis * std::clamp(glm::dot(d, axis), -box.halfExtents[i], box.halfExtents[i]);
    }
    const Vector3 gap = center - closest;
    return WithinRadius(glm::dot(gap, gap), radius);
}

// Separating axes of two oriented boxes (centre, axes and half sizes of each shape), after Ericson
// 4.4.1; the epsilon keeps near-parallel edges from producing a zero cross-product axis that
// separates everything.
bool BoxBox(const ColliderShape& a, const ColliderShape& b) {
    // Also makes the test slightly generous: boxes a hair apart may count as overlapping.
    constexpr float kEpsilon = 1e-6f;
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Holds b's axis j as seen along a's axis i, so the projections below need no further
            // dot products.
            r[i][j] = glm::dot(a.axes[static_cast<std::size_t>(i)], b.axes[static_cast<std::size_t>(j)]);
            absR[i][j] = std::abs(r[i][j]) + kEpsilon;
        }
    }
    const Vector3 offset = b.center - a.center;
    // The offset between the centres, expressed along a's axes.
    const float t[3] = {glm::dot(offset, a.axes[0]), glm::dot(offset, a.axes[1]),
                        glm::dot(offset, a.axes[2])};
    const Vector3& ea = a.halfExtents;
    const Vector3& eb = b.halfExtents;
    // The three face directions of a: the boxes are apart when the centre distance along one
    // exceeds the two reaches added together. The comparison is strict, so touching boxes overlap.
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        // Turns the offset from a's axes to b's axis j by way of r.
        const float tb = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tb) > ra + eb[j]) return false;
    }
    // The nine cross products of an edge of a with an edge of b, needed for boxes that meet edge
    // to edge without any face direction separating them. Each is perpendicular to axes i and j,
    // so only the other two half sizes of each box add to the reach.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(tl) > ra + rb) return false;
        }
    }
    return true;
}

// A capsule whose axis is parallel to one of the box's axes is exact: across that axis the distance
// is from a point to a rectangle, along it from an interval to an interval. Otherwise the box is
// tested against the capsule's bounding box.
bool BoxCapsule(const ColliderShape& box, const ColliderShape& capsule) {
    const Vector3 span = capsule.segmentB - capsule.segmentA;
    const float length = glm::length(span);
    // Without a segment there is no direction to normalise, and the capsule is just a sphere.
    if (!(length > 0.0f)) return BoxSphere(box, capsule.segmentA, capsule.radius);
    const Vector3 direction = span / length;
    int along = -1;
    for (int i = 0; i < 3 && along < 0; ++i) {
        // The absolute value accepts either direction along the axis; the tolerance is about a
        // quarter of a degree.
        if (std::abs(glm::dot(direction, box.axes[static_cast<std::size_t>(i)])) > 1.0f - 1e-5f) along = i;
    }
    if (along < 0) return BoxBox(box, capsule);  // a capsule's box fields hold its bounding box
    float distanceSquared = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const Vector3 axis = box.axes[static_cast<std::size_t>(i)];
        const float a = glm::dot(capsule.segmentA - box.center, axis);
        const float b = glm::dot(capsule.segmentB - box.center, axis);
        const float h = box.halfExtents[i];
        float gap = 0.0f;
        if (i == along) {
            // Distance between the segment's interval and the box's, 0 when they overlap. A
            // segment from 3 to 5 against a half size of 1 gives 3 - 1 = 2.
            gap = std::max({std::min(a, b) - h, -h - std::max(a, b), 0.0f});
        } else {
            // Both ends lie at nearly the same coordinate here, so their average stands for the
            // whole segment.
            gap = std::max(std::abs((a + b) * 0.5f) - h, 0.0f);
        }
        // The gaps lie along the box's three axes, so their squares add up to the squared distance
        // from box to segment.
        distanceSquared += gap * gap;
    }
    return WithinRadius(distanceSquared, capsule.radius);
}

/// Entry distance of a ray into a sphere from outside; negative when it misses.
float RaySphereEntry(const Ray& ray, Vector3 center, float radius) {
    const Vector3 m = ray.origin - center;
    // The quadratic leaves out the division by the direction's squared length, so the direction
    // has to be a unit vector and the result is then a world distance.
    const float b = glm::dot(m, ray.direction);
    const float c = glm::dot(m, m) - radius * radius;
    // The origin is outside and the ray points away from the centre. Without this, the sphere
    // behind would still be solved, only to give a negative root.
    if (c > 0.0f && b > 0.0f) return -1.0f;
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return -1.0f;
    // The nearer root. From 5 units away, aimed at the centre of a sphere of radius 1: b = -5, c =
    // 24, the discriminant is 1 and the entry is at 4.
    return -b - std::sqrt(discriminant);
}

bool RayBox(const ColliderShape& box, const Ray& ray, float& distance, Vector3& normal) {
    // Clips the ray against the three pairs of faces in turn; what remains between enter and exit
    // lies inside all of them.
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 1.0f;
    const Vector3 offset = ray.origin - box.center;
    for (int i = 0; i < 3; ++i) {
        const Vector3 axis = box.axes[static_cast<std::size_t>(i)];
        const float o = glm::dot(offset, axis);
        const float d = glm::dot(ray.direction, axis);
        const float h = box.halfExtents[i];
        // Parallel to this pair of faces: the ray is either between them all the way, which limits
        // nothing, or never.
        if (std::abs(d) < kParallel) {
            if (o < -h || o > h) return false;
            continue;
        }
        float near = (-h - o) / d;
        float far = (h - o) / d;
        // A ray running against the axis meets the far face first.
        if (near > far) std::swap(near, far);
        // The last pair entered is where the ray gets into the box, so its face gives the normal,
        // pointing against the ray. From (-5, 0, 0) along +x to a box of half sizes 1 at the
        // origin, near is 4, far is 6 and the normal is -x.
        if (near > enter) {
            enter = near;
            enterAxis = i;
            enterSign = d > 0.0f ? -1.0f : 1.0f;
        }
        exit = std::min(exit, far);
        if (enter > exit) return false;
    }
    if (enterAxis < 0 || enter < 0.0f) return false;  // parallel to every slab, or starting inside
    distance = enter;
    normal = box.axes[static_cast<std::size_t>(enterAxis)] * enterSign;
    return true;
}

bool RaySphere(const ColliderShape& sphere, const Ray& ray, float& distance, Vector3& normal) {
    const Vector3 m = ray.origin - sphere.center;
    // A ray that starts inside does not hit, the same rule as for boxes and capsules.
    if (glm::dot(m, m) < sphere.radius * sphere.radius) return false;
    const float t = RaySphereEntry(ray, sphere.center, sphere.radius);
    if (t < 0.0f) return false;
    distance = t;
    const Vector3 out = ray.GetPoint(t) - sphere.center;
    const float length = glm::length(out);
    // With a radius of 0 there may be no outward direction, so the normal faces back along the
    // ray.
    normal = length > 0.0f ? out / length : -ray.direction;
    return true;
}

// The capsule is the union of its two end spheres and the finite cylinder between them, so its
// first surface point is the nearest entry into any of the three.
bool RayCapsule(const ColliderShape& capsule, const Ray& ray, float& distance, Vector3& normal) {
    const Vector3 a = capsule.segmentA;
    const Vector3 b = capsule.segmentB;
    const float radius = capsule.radius;
    // Must come first: from inside the capsule the ray could still enter an end sphere or reach
    // the cylinder's side within, and report a surface point that is not on the outside.
    if (PointSegmentDistanceSquared(ray.origin, a, b) < radius * radius) return false;
    float best = std::numeric_limits<float>::infinity();
    Vector3 bestNormal = -ray.direction;
    for (const Vector3& end : {a, b}) {
        const float t = RaySphereEntry(ray, end, radius);
        if (t >= 0.0f && t < best) {
            best = t;
            const Vector3 out = ray.GetPoint(t) - end;
            const float length = glm::length(out);
            bestNormal = length > 0.0f ? out / length : -ray.direction;
        }
    }
    const Vector3 ab = b - a;
    const float segmentLength = glm::length(ab);
    if (segmentLength > 0.0f) {
        const Vector3 axis = ab / segmentLength;
        const Vector3 oa = ray.origin - a;
        // Removing the part along the axis leaves a ray against a circle in the plane across it,
        // which is the quadratic in qa, qb and qc.
        const Vector3 dPerp = ray.direction - axis * glm::dot(ray.direction, axis);
        const Vector3 oPerp = oa - axis * glm::dot(oa, axis);
        const float qa = glm::dot(dPerp, dPerp);
        const float qb = glm::dot(oPerp, dPerp);
        const float qc = glm::dot(oPerp, oPerp) - radius * radius;
        const float discriminant = qb * qb - qa * qc;
        // A ray along the axis has no sideways motion and qa near 0; it can enter only through an
        // end sphere, which the loop above has handled.
        if (qa > kParallel && discriminant >= 0.0f) {
            const float t = (-qb - std::sqrt(discriminant)) / qa;
            // How far along the segment the hit lies. Beyond either end the infinite cylinder is
            // not part of the capsule, and the end spheres answer instead.
            const float along = glm::dot(oa + ray.direction * t, axis);
            if (t >= 0.0f && t < best && along >= 0.0f && along <= segmentLength) {
                best = t;
                const Vector3 out = oPerp + dPerp * t;
                const float length = glm::length(out);
                bestNormal = length > 0.0f ? out / length : -ray.direction;
            }
        }
    }
    // Still infinite when none of the three parts was met.
    if (!std::isfinite(best)) return false;
    distance = best;
    normal = bestNormal;
    return true;
}

}  // namespace

bool ShapesOverlap(const ColliderShape& a, const ColliderShape& b) {
    using Kind = ColliderShape::Kind;
    // An invalid shape may hold NaN, which would pass the bounds check below, because comparisons
    // with NaN are false.
    if (!a.valid || !b.valid) return false;
    // A gap along one world axis is enough to rule out contact; bounds that just touch go on to
    // the full test.
    if (a.boundsMax.x < b.boundsMin.x || b.boundsMax.x < a.boundsMin.x || a.boundsMax.y < b.boundsMin.y ||
        b.boundsMax.y < a.boundsMin.y || a.boundsMax.z < b.boundsMin.z || b.boundsMax.z < a.boundsMin.z)
        return false;
    if (a.kind == Kind::Box && b.kind == Kind::Box) return BoxBox(a, b);
    if (a.kind == Kind::Box || b.kind == Kind::Box) {
        // Puts the box first whichever argument it was, so the result does not depend on the order
        // of a and b.
        const ColliderShape& box = a.kind == Kind::Box ? a : b;
        const ColliderShape& other = a.kind == Kind::Box ? b : a;
        if (other.kind == Kind::Sphere) return BoxSphere(box, other.center, other.radius);
        return BoxCapsule(box, other);
    }
    // Spheres are capsules whose segment is a point.
    return WithinRadius(SegmentSegmentDistanceSquared(a.segmentA, a.segmentB, b.segmentA, b.segmentB),
                        a.radius + b.radius);
}

bool RaycastShape(const ColliderShape& shape, const Ray& ray, float maxDistance, Vector3& point,
                  Vector3& normal, float& distance) {
    // The outputs are written only on a hit, so point, normal and distance keep their old values
    // whenever this returns false.
    if (!shape.valid || !ray.IsValid()) return false;
    {
        // Most colliders are far from the ray: reject on the sphere around the bounds, without roots.
        const Vector3 middle = (shape.boundsMin + shape.boundsMax) * 0.5f;
        const Vector3 half = (shape.boundsMax - shape.boundsMin) * 0.5f;
        const Vector3 m = ray.origin - middle;
        const float b = glm::dot(m, ray.direction);
        // The half diagonal of the bounds serves as the radius, so a positive c means that the
        // origin is outside that sphere. The ray then misses if it points away or if the
        // discriminant, b * b - c, is negative.
        const float c = glm::dot(m, m) - glm::dot(half, half);
        if (c > 0.0f && (b > 0.0f || b * b < c)) return false;
    }
    // NaN is read as no limit; infinity needs no special care, as each finite t is below it.
    if (std::isnan(maxDistance)) maxDistance = std::numeric_limits<float>::infinity();
    if (maxDistance < 0.0f) return false;
    float t = 0.0f;
    Vector3 n{0.0f};
    bool hit = false;
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            hit = RayBox(shape, ray, t, n);
            break;
        case ColliderShape::Kind::Sphere:
            hit = RaySphere(shape, ray, t, n);
            break;
        case ColliderShape::Kind::Capsule:
            hit = RayCapsule(shape, ray, t, n);
            break;
    }
    // A hit exactly at maxDistance counts; a NaN distance does not.
    if (!hit || !(t <= maxDistance)) return false;
    distance = t;
    point = ray.GetPoint(t);
    normal = n;
    return true;
}

int Collider::Layer() const {
    return GetGameObject().layer;
}

Rigidbody* Collider::AttachedRigidbody() const {
    // Starts at the collider's own object and goes up, so the nearest enabled body wins and a
    // child collider belongs to its parent's body. Nothing is stored, so each call repeats the
    // walk.
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        for (const auto& component : t->GetGameObject().Components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body != nullptr && body->IsEnabled() && !body->IsDestroyed()) return body;
        }
    }
    return nullptr;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    // Tests this collider alone. On a miss hit is left as it was, since its fields are set only
    // after the test succeeds.
    if (IsDestroyed()) return false;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    if (!RaycastShape(WorldShape(), ray, maxDistance, point, normal, distance)) return false;
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = Ref<Collider>(this);
    return true;
}

void Collider::VisitFields(FieldVisitor& visitor) {
    // The derived colliders call this first and then add their own fields, so a field added here
    // reaches every shape.
    visitor("isTrigger", isTrigger);
    visitor("center", center);
}

void Collider::OnEnable() {
    GetEngine().System<Physics>().Register(*this);
}

void Collider::OnDisable() {
    // Looks the system up without insisting on it, so disabling also works when there is no
    // Physics to leave.
    if (Physics* physics = GetEngine().FindSystem<Physics>()) physics->Unregister(*this);
}

void BoxCollider::ComputeWorldShape(ColliderShape& shape) const {
    const Frame frame = WorldFrame(GetTransform(), center);
    shape.kind = ColliderShape::Kind::Box;
    shape.center = frame.center;
    shape.axes = frame.axes;
    // A negative size counts by its magnitude: size (2, -4, 1) under scale (3, 1, 1) gives half
    // sizes (3, 2, 0.5).
    shape.halfExtents = glm::abs(size) * 0.5f * frame.scale;
    shape.radius = 0.0f;
    shape.segmentA = shape.segmentB = shape.center;
    shape.valid = frame.valid && Finite(shape.halfExtents);
    Finish(shape, BoxExtent(shape.axes, shape.halfExtents));
}

std::array<float, 7> BoxCollider::ShapeParameters() const {
    // The collider's own fields that ComputeWorldShape reads; a new field that affects the shape
    // belongs here too. The spare slot is 0.
    return {center.x, center.y, center.z, size.x, size.y, size.z, 0.0f};
}

void BoxCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    visitor("size", size, {.min = 0.0});
}

void SphereCollider::ComputeWorldShape(ColliderShape& shape) const {
    const Frame frame = WorldFrame(GetTransform(), center);
    shape.kind = ColliderShape::Kind::Sphere;
    shape.center = frame.center;
    shape.axes = frame.axes;
    // The largest scale applies all round, so the shape stays a sphere: radius 0.5 under scale (1,
    // 3, 2) becomes 1.5.
    shape.radius = std::abs(radius) * MaxComponent(frame.scale);
    shape.halfExtents = Vector3(shape.radius);
    // A segment of no length lets ShapesOverlap handle the sphere as a capsule.
    shape.segmentA = shape.segmentB = shape.center;
    shape.valid = frame.valid && std::isfinite(shape.radius);
    Finish(shape, Vector3(shape.radius));
}

std::array<float, 7> SphereCollider::ShapeParameters() const {
    return {center.x, center.y, center.z, radius, 0.0f, 0.0f, 0.0f};
}

void SphereCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    visitor("radius", radius, {.min = 0.0});
}

void CapsuleCollider::ComputeWorldShape(ColliderShape& shape) const {
    const Frame frame = WorldFrame(GetTransform(), center);
    // The capsule runs along local x, y or z for 0, 1 or 2; any other value falls back to y and so
    // cannot index outside the axes.
    const int axis = direction >= 0 && direction <= 2 ? direction : 1;
    const Vector3 s = frame.scale;
    const float scaleAlong = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
    // The cross-section stays round, so the larger of the two sideways scales sets the radius.
    const float scaleAcross = axis == 0   ? std::max(s.y, s.z)
                              : axis == 1 ? std::max(s.x, s.z)
                                          : std::max(s.x, s.y);
    shape.kind = ColliderShape::Kind::Capsule;
    shape.center = frame.center;
    shape.axes = frame.axes;
    shape.radius = std::abs(radius) * scaleAcross;
    // Half the full height, caps included, but never less than the radius. Height 2 with radius
    // 0.5 gives 1 and segment ends 0.5 from the centre; height 0.5 gives 0.5 and a segment of no
    // length, which is a sphere.
    const float halfLength = std::max(std::abs(height) * 0.5f * scaleAlong, shape.radius);
    const Vector3 along = frame.axes[static_cast<std::size_t>(axis)] * (halfLength - shape.radius);
    shape.segmentA = shape.center - along;
    shape.segmentB = shape.center + along;
    // Half sizes of the capsule's bounding box in its own frame, for the box–capsule test.
    shape.halfExtents = Vector3(axis == 0 ? halfLength : shape.radius, axis == 1 ? halfLength : shape.radius,
                                axis == 2 ? halfLength : shape.radius);
    shape.valid = frame.valid && std::isfinite(shape.radius) && std::isfinite(halfLength);
    // The box around two spheres of this radius, centred at the segment's ends, also encloses all
    // that lies between them.
    Finish(shape, glm::abs(along) + Vector3(shape.radius));
}

std::array<float, 7> CapsuleCollider::ShapeParameters() const {
    // The raw direction goes in, before the fallback to y; the values 0 to 2 are exact as floats.
    return {center.x, center.y, center.z, radius, height, static_cast<float>(direction), 0.0f};
}

void CapsuleCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    visitor("radius", radius, {.min = 0.0});
    visitor("height", height, {.min = 0.0});
    visitor("direction", direction, {.min = 0.0, .max = 2.0});
}

}  // namespace nw
