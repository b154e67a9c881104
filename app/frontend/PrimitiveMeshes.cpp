/*
 * Builds the triangle lists of the seven unit primitives and hands them out by reference. UnitMesh
 * fills a static table on its first call by running Build once per shape, and later calls just
 * index it. The box, pyramid and plane are listed corner by corner, while the round shapes go
 * through Lathe, which spins a profile around the y axis. The helpers may emit faces in either
 * winding, because Build passes them through OrientOutward before they are stored; the plane alone
 * skips that step and brings its own winding.
 */
#include "PrimitiveMeshes.h"

#include <array>
#include <cmath>

#include <glm/geometric.hpp>

namespace nw {

namespace {

constexpr float kPi = 3.14159265358979f;
// Enough sides to read as round at phone size while keeping a scene of hundreds of workers cheap.
constexpr int kRoundSides = 16;
constexpr int kSphereRings = 8;
constexpr int kSphereSegments = 12;

// Splits the quad along its a-c diagonal, so the corners must follow the edge round in order.
// Either direction will do, since OrientOutward settles the winding later.
void AddQuad(std::vector<MeshTriangle>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    out.push_back({a, b, c});
    out.push_back({a, c, d});
}

/// Every primitive is convex around the origin, so a face whose normal points inward is flipped.
void OrientOutward(std::vector<MeshTriangle>& triangles) {
    for (MeshTriangle& t : triangles) {
        const Vector3 normal = glm::cross(t.b - t.a, t.c - t.a);
        // The corner sum is three times the face's centre, and only the sign of the product
        // counts. The box's first triangle lies at z = -0.5 but is listed with a +z normal, so the
        // product is negative and swapping b and c turns it to -z.
        if (glm::dot(normal, t.a + t.b + t.c) < 0.0f) std::swap(t.b, t.c);
    }
}

// The angle depends on the index alone, so neighbouring sides compute the same corners for their
// shared edge. With 16 sides, side 4 is a quarter turn and lands on (0, y, radius).
Vector3 OnCircle(int side, int sides, float radius, float y) {
    const float angle = 2.0f * kPi * static_cast<float>(side) / static_cast<float>(sides);
    return Vector3(radius * std::cos(angle), y, radius * std::sin(angle));
}

std::vector<MeshTriangle> Box() {
    std::vector<MeshTriangle> out;
    const float h = 0.5f;
    const std::array<Vector3, 8> v{Vector3(-h, -h, -h), Vector3(h, -h, -h), Vector3(h, h, -h),
                                   Vector3(-h, h, -h),  Vector3(-h, -h, h), Vector3(h, -h, h),
                                   Vector3(h, h, h),    Vector3(-h, h, h)};
    AddQuad(out, v[0], v[1], v[2], v[3]);
    AddQuad(out, v[5], v[4], v[7], v[6]);
    AddQuad(out, v[4], v[0], v[3], v[7]);
    AddQuad(out, v[1], v[5], v[6], v[2]);
    AddQuad(out, v[3], v[2], v[6], v[7]);
    AddQuad(out, v[4], v[5], v[1], v[0]);
    return out;
}

/// A round shape swept from a profile of (radius, height) pairs, bottom to top, closed at both ends.
std::vector<MeshTriangle> Lathe(const std::vector<Vector2>& profile, int sides) {
    std::vector<MeshTriangle> out;
    for (int side = 0; side < sides; ++side) {
        for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
            const Vector3 a = OnCircle(side, sides, profile[i].x, profile[i].y);
            const Vector3 b = OnCircle(side + 1, sides, profile[i].x, profile[i].y);
            const Vector3 c = OnCircle(side + 1, sides, profile[i + 1].x, profile[i + 1].y);
            const Vector3 d = OnCircle(side, sides, profile[i + 1].x, profile[i + 1].y);
            // A ring of zero radius makes each quad a triangle.
            if (profile[i].x > 0.0f) out.push_back({a, b, c});
            if (profile[i + 1].x > 0.0f) out.push_back({a, c, d});
        }
        // The profile must hold at least one point, as both ends are read here for each side.
        const Vector2 bottom = profile.front();
        const Vector2 top = profile.back();
        // A flat end is closed by one triangle per side around its centre; an end that is already
        // a point needs none. The cylinder so comes to 16 * (2 + 1 + 1) = 64 triangles and the
        // cone to 16 * (1 + 1) = 32.
        if (bottom.x > 0.0f) {
            out.push_back({Vector3(0, bottom.y, 0), OnCircle(side, sides, bottom.x, bottom.y),
                           OnCircle(side + 1, sides, bottom.x, bottom.y)});
        }
        if (top.x > 0.0f) {
            out.push_back({Vector3(0, top.y, 0), OnCircle(side + 1, sides, top.x, top.y),
                           OnCircle(side, sides, top.x, top.y)});
        }
    }
    return out;
}

/// A profile of a half-ellipse cap from `fromY` (full radius) to `fromY + height` (a point).
void AddCap(std::vector<Vector2>& profile, float fromY, float height, int rings, bool upward) {
    // Starts at 1 because the caller adds the full-radius ring itself. Three rings give 30, 60 and
    // 90 degrees, so radii of about 0.433, 0.25 and 0.
    for (int ring = 1; ring <= rings; ++ring) {
        const float angle = 0.5f * kPi * static_cast<float>(ring) / static_cast<float>(rings);
        const float y = fromY + (upward ? 1.0f : -1.0f) * height * std::sin(angle);
        profile.push_back(Vector2(0.5f * std::cos(angle), y));
    }
}

std::vector<MeshTriangle> Sphere() {
    std::vector<Vector2> profile;
    for (int ring = 0; ring <= kSphereRings; ++ring) {
        const float angle = -0.5f * kPi + kPi * static_cast<float>(ring) / static_cast<float>(kSphereRings);
        // The poles are set to exactly zero, since a rounded cosine could leave a tiny positive
        // radius and Lathe would then add sliver triangles and end caps there.
        const float radius = ring == 0 || ring == kSphereRings ? 0.0f : 0.5f * std::cos(angle);
        profile.push_back(Vector2(radius, 0.5f * std::sin(angle)));
    }
    return Lathe(profile, kSphereSegments);
}

std::vector<MeshTriangle> Capsule() {
    // Caps a quarter of the height each, so the unit-cube capsule stretches well under any scale.
    std::vector<Vector2> profile;
    std::vector<Vector2> bottom;
    AddCap(bottom, -0.25f, 0.25f, 3, false);
    // AddCap works outward from the full radius, but Lathe wants bottom to top, so the lower cap
    // goes in reversed: heights -0.5, -0.467, -0.375, then the straight wall from -0.25 to 0.25.
    for (auto it = bottom.rbegin(); it != bottom.rend(); ++it) profile.push_back(*it);
    profile.push_back(Vector2(0.5f, -0.25f));
    profile.push_back(Vector2(0.5f, 0.25f));
    AddCap(profile, 0.25f, 0.25f, 3, true);
    return Lathe(profile, kSphereSegments);
}

std::vector<MeshTriangle> Pyramid() {
    std::vector<MeshTriangle> out;
    const float h = 0.5f;
    const Vector3 apex(0, h, 0);
    const std::array<Vector3, 4> base{Vector3(-h, -h, -h), Vector3(h, -h, -h), Vector3(h, -h, h),
                                      Vector3(-h, -h, h)};
    for (int i = 0; i < 4; ++i) out.push_back({base[i], base[(i + 1) % 4], apex});
    AddQuad(out, base[0], base[1], base[2], base[3]);
    return out;
}

// Wound by hand so that cross(b - a, c - a) is +y. OrientOutward could not decide this one: the
// face passes through the origin, so its dot product is zero.
std::vector<MeshTriangle> Plane() {
    const float h = 0.5f;
    return {{Vector3(-h, 0, -h), Vector3(-h, 0, h), Vector3(h, 0, h)},
            {Vector3(-h, 0, -h), Vector3(h, 0, h), Vector3(h, 0, -h)}};
}

std::vector<MeshTriangle> Build(PrimitiveMesh mesh) {
    std::vector<MeshTriangle> out;
    switch (mesh) {
        case PrimitiveMesh::Box:
            out = Box();
            break;
        case PrimitiveMesh::Cylinder:
            out = Lathe({{0.5f, -0.5f}, {0.5f, 0.5f}}, kRoundSides);
            break;
        case PrimitiveMesh::Cone:
            out = Lathe({{0.5f, -0.5f}, {0.0f, 0.5f}}, kRoundSides);
            break;
        case PrimitiveMesh::Sphere:
            out = Sphere();
            break;
        case PrimitiveMesh::Capsule:
            out = Capsule();
            break;
        case PrimitiveMesh::Pyramid:
            out = Pyramid();
            break;
        case PrimitiveMesh::Plane:
            return Plane();  // faces +y; the origin lies on it
    }
    OrientOutward(out);
    return out;
}

}  // namespace

const std::vector<MeshTriangle>& UnitMesh(PrimitiveMesh mesh) {
    // The table is indexed by the enum's numeric value, so its order must match the order of the
    // enumerators, and a new primitive needs both an entry here and a case in Build.
    static const std::array<std::vector<MeshTriangle>, 7> meshes{
        Build(PrimitiveMesh::Box),    Build(PrimitiveMesh::Cylinder), Build(PrimitiveMesh::Cone),
        Build(PrimitiveMesh::Sphere), Build(PrimitiveMesh::Capsule),  Build(PrimitiveMesh::Plane),
        Build(PrimitiveMesh::Pyramid)};
    const auto index = static_cast<std::size_t>(mesh);
    // A value outside the table falls back to the box.
    return meshes[index < meshes.size() ? index : 0];
}

}  // namespace nw
