/*
 * Turns the scene into one flat list of coloured triangles in target pixels, ordered for drawing
 * without a depth buffer. Build first copies the camera, viewport and light into members, which
 * the Add methods then read, so that setup has to come before them. Meshes, outlines, shadows,
 * trails and particles are brought into camera space and handed to AddTriangle, which clips,
 * projects and passes them to AddFace. AddFace appends corners to unsorted_ and a sort record to
 * faces_. At the end Build sorts the records and copies the corners into vertices_ in that order.
 */
#include "SceneGeometry.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "PrimitiveMeshes.h"
#include "platform/Camera.h"
#include "platform/DrawableList.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/Material.h"
#include "platform/Outline.h"
#include "platform/ParticleSystem.h"
#include "platform/Renderer.h"
#include "platform/TrailRenderer.h"

namespace nw {

namespace {

// A fixed sun, high and from the front left, so every face of a box reads differently.
const Vector3 kSunDirection = glm::normalize(Vector3(0.45f, -1.0f, 0.6f));
// Ambient and diffuse add up to 1, so under the fallback sun a face turned straight at it shows
// its full base colour and one turned away keeps 55% of it.
constexpr float kAmbient = 0.55f;
constexpr float kDiffuse = 0.45f;
// The depth test that always passes: the face is drawn over everything.
constexpr float kZTestAlways = 8.0f;
const SDL_Color kShadow{40, 22, 8, 70};

// Range checks come before the cast because converting a NaN or an out-of-range float to an
// integer is undefined. In between it rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
std::uint8_t ToByte(float channel) {
    if (!(channel > 0.0f)) return 0;  // NaN too
    if (channel >= 1.0f) return 255;
    return static_cast<std::uint8_t>(channel * 255.0f + 0.5f);
}

// Light scales the colour channels only; alpha passes through, so shading never changes how
// transparent a face is.
SDL_Color ToSdl(const Color& color, float light = 1.0f) {
    return SDL_Color{ToByte(color.r * light), ToByte(color.g * light), ToByte(color.b * light),
                     ToByte(color.a)};
}

// Without a material, or with one that lacks the base colour property, the renderer counts as
// opaque white.
Color BaseColorOf(const Renderer& renderer) {
    const std::shared_ptr<Material> material = renderer.SharedMaterial();
    if (!material || !material->HasProperty(Material::kBaseColor)) return Color{1, 1, 1, 1};
    return material->GetColor();
}

bool Unlit(const Renderer& renderer) {
    const std::shared_ptr<Material> material = renderer.SharedMaterial();
    return material && material->shader == "Unlit";
}

bool DrawnOnTop(const Renderer& renderer) {
    const std::shared_ptr<Material> material = renderer.SharedMaterial();
    return material && material->HasProperty("_ZTest") && material->GetFloat("_ZTest") == kZTestAlways;
}

/// The enabled outline on the renderer's object or on the object above it (a piece's mesh is its
/// child).
const Outline* OutlineOf(const MeshRenderer& renderer) {
    const GameObject& object = renderer.GetGameObject();
    // The object's own outline wins even when disabled: the parent is asked only if the object has
    // no such component at all, so switching off the child's outline also hides the parent's.
    const Outline* outline = object.GetComponent<Outline>();
    if (outline == nullptr) {
        if (const Transform* parent = object.GetTransform().Parent())
            outline = parent->GetGameObject().GetComponent<Outline>();
    }
    return outline != nullptr && outline->IsActiveAndEnabled() ? outline : nullptr;
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Reasonable(const SDL_FPoint& p) {
    constexpr float kFarOff = 1e7f;
    return std::abs(p.x) < kFarOff && std::abs(p.y) < kFarOff;  // false for NaN too
}

bool OnMask(int layer, int mask) {
    // The range test comes first because shifting a 32-bit value by a negative count or by 32 and
    // more is undefined. Layer 3 is on mask 8, as 1 << 3 is 8.
    return layer >= 0 && layer < 32 &&
           (static_cast<unsigned>(mask) & (1u << static_cast<unsigned>(layer))) != 0;
}

}  // namespace

void SceneGeometry::Build(Engine& engine, const Camera& camera, const Viewport& viewport) {
    // Clearing keeps the vectors' capacity, so a scene of similar size needs no new allocation
    // next frame.
    unsorted_.clear();
    faces_.clear();
    vertices_.clear();
    viewport_ = viewport;
    view_ = camera.WorldToCameraMatrix();
    projection_ = camera.ProjectionMatrix();
    orthographic_ = camera.orthographic;
    // A non-finite clip distance would make the comparisons in AddTriangle meaningless, so fixed
    // defaults stand in. The field of view is clamped for a like reason: at 180 degrees the
    // tangent of the half angle blows up.
    near_ = std::isfinite(camera.nearClipPlane) ? camera.nearClipPlane : 0.3f;
    far_ = std::isfinite(camera.farClipPlane) ? camera.farClipPlane : 1000.0f;
    tanHalfFov_ = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
    orthographicSize_ = camera.orthographicSize;
    // These values hold if no light qualifies below: the fixed sun in white, casting no shadows.
    sunDirection_ = kSunDirection;
    sunColor_ = Color{1.0f, 1.0f, 1.0f, 1.0f};
    ambient_ = kAmbient;
    diffuse_ = kDiffuse;
    shadows_ = false;
    // The first enabled light with a usable direction replaces the fallback and ends the search;
    // further lights add nothing.
    for (const Light* light : engine.FindObjectsOfType<Light>()) {
        if (!light->IsActiveAndEnabled()) continue;
        const Vector3 forward = light->GetTransform().Forward();
        if (!Finite(forward) || !(glm::length(forward) > 1e-6f)) continue;
        sunDirection_ = glm::normalize(forward);
        sunColor_ = light->color;
        ambient_ = light->ambient;
        diffuse_ = light->intensity;
        // Shadows fall along rays that go down.
        shadows_ = light->shadows && sunDirection_.y < -0.05f;
        break;
    }
    // Only the rotation part of the view applies to a direction. AddMesh has its normals in camera
    // space and needs the light there too.
    lightInCamera_ = glm::mat3(view_) * sunDirection_;

    const DrawableList* drawables = engine.FindSystem<DrawableList>();
    // The buffers were cleared above, so the result is an empty frame and not the previous one.
    if (drawables == nullptr) return;
    const double now = engine.Time().time;
    for (const Renderer* renderer : drawables->Renderers()) {
        if (!renderer->IsVisible() || !OnMask(renderer->RenderLayer(), camera.cullingMask)) continue;
        if (const auto* trail = dynamic_cast<const TrailRenderer*>(renderer)) {
            AddTrail(*trail, now);
        } else if (const auto* mesh = dynamic_cast<const MeshRenderer*>(renderer);
                   mesh && mesh->meshName.empty()) {
            AddMesh(*mesh);
            if (const Outline* outline = OutlineOf(*mesh)) AddOutline(*mesh, *outline, DrawnOnTop(*mesh));
            // Planes cast no shadow, and neither does a mesh drawn over everything.
            if (shadows_ && mesh->mesh != PrimitiveMesh::Plane && !DrawnOnTop(*mesh)) AddShadow(*mesh);
        }
    }
    for (const ParticleSystem* particles : drawables->ParticleSystems()) {
        if (particles->IsActiveAndEnabled() && particles->IsPlaying() &&
            OnMask(particles->GetGameObject().layer, camera.cullingMask)) {
            AddParticles(*particles, now);
        }
    }

    // Painter's order: the farthest face first.
    std::sort(faces_.begin(), faces_.end(), [](const Face& a, const Face& b) {
        // Keys in order: overlays last, floors first, lower floors before higher ones, then
        // greater depth first. A ground plane at height 0 is so followed by the shadows at 0.005,
        // then by the standing meshes, whatever their depths.
        if (a.overlay != b.overlay) return b.overlay;
        if (a.floor != b.floor) return a.floor;
        if (a.floor && a.height != b.height) return a.height < b.height;
        return a.depth > b.depth;
    });
    // Each record points at three consecutive corners, so copying them in sorted order yields a
    // plain triangle list with three vertices per face.
    vertices_.reserve(unsorted_.size());
    for (const Face& face : faces_) {
        vertices_.insert(vertices_.end(), unsorted_.begin() + face.first, unsorted_.begin() + face.first + 3);
    }
}

void SceneGeometry::AddMesh(const MeshRenderer& renderer) {
    const glm::mat4 toCamera = view_ * renderer.GetTransform().LocalToWorldMatrix();
    // A mirroring scale turns the faces inside out.
    const bool mirrored = glm::determinant(glm::mat3(toCamera)) < 0.0f;
    const Color base = BaseColorOf(renderer);
    if (!(base.a > 0.0f)) return;
    const bool unlit = Unlit(renderer);
    const bool overlay = DrawnOnTop(renderer);
    // A plane drawn over everything is not treated as a floor: it is hidden from behind like other
    // meshes and sorts by depth among the overlays.
    const bool floor = renderer.mesh == PrimitiveMesh::Plane && !overlay;
    const float height = floor ? renderer.GetTransform().Position().y : 0.0f;
    for (const MeshTriangle& t : UnitMesh(renderer.mesh)) {
        const Vector3 a(toCamera * glm::vec4(t.a, 1.0f));
        Vector3 b(toCamera * glm::vec4(t.b, 1.0f));
        Vector3 c(toCamera * glm::vec4(t.c, 1.0f));
        if (mirrored) std::swap(b, c);
        Vector3 normal = glm::cross(b - a, c - a);
        const float length = glm::length(normal);
        if (!(length > 1e-12f)) continue;  // degenerate under this scale
        normal /= length;
        // The camera looks along +z from the origin of camera space.
        const float facing = orthographic_ ? normal.z : glm::dot(normal, a);
        if (facing >= 0.0f) {
            if (!floor) continue;  // planes show both sides
            // Seen from below, the plane is lit by the side that shows. The corners can stay as
            // they are, because AddTriangle does not look at the winding.
            normal = -normal;
        }
        // With the fallback sun, whose direction is (0.36, -0.8, 0.48), the top of an unrotated
        // box gets 0.55 + 0.45 * 0.8 = 0.91, its -z side 0.766, its -x side 0.712 and the sides
        // facing away 0.55.
        const float light =
            unlit ? 1.0f : ambient_ + diffuse_ * std::max(0.0f, -glm::dot(normal, lightInCamera_));
        Color lit = base;
        if (!unlit) {
            lit.r *= sunColor_.r;
            lit.g *= sunColor_.g;
            lit.b *= sunColor_.b;
        }
        AddTriangle(a, b, c, ToSdl(lit, light), floor, height, overlay);
    }
}

float SceneGeometry::WorldPerPixel(float depth) const {
    // orthographicSize_ is half the view's height, so size 5 on a viewport 1000 pixels high gives
    // 0.01 units per pixel. In perspective the half height grows with depth, held at the near
    // plane or beyond so that a centre behind the camera cannot give a negative size.
    const float halfHeight = orthographic_ ? orthographicSize_ : std::max(depth, near_) * tanHalfFov_;
    return 2.0f * halfHeight / static_cast<float>(std::max(viewport_.height, 1));
}

void SceneGeometry::AddOutline(const MeshRenderer& renderer, const Outline& outline, bool overlay) {
    const glm::mat4 toCamera = view_ * renderer.GetTransform().LocalToWorldMatrix();
    const bool mirrored = glm::determinant(glm::mat3(toCamera)) < 0.0f;
    const Vector3 centre(toCamera * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // The width in pixels is converted once, at the depth of the mesh's centre, and used for all
    // corners.
    const float grow = WorldPerPixel(centre.z) * std::clamp(outline.outlineWidth, 0.0f, 32.0f);
    if (!(grow > 0.0f)) return;
    // Every corner moves away from the centre across the view, so the hull shows as a rim around the
    // mesh; it sorts just behind the mesh's own farthest faces.
    const auto grown = [&](const Vector3& p) {
        // Only x and y move. A corner in line with the centre has no direction to go and
        // practically stays put, which also avoids dividing by zero.
        Vector2 away(p.x - centre.x, p.y - centre.y);
        const float length = glm::length(away);
        if (length > 1e-6f) away *= grow / length;
        return Vector3(p.x + away.x, p.y + away.y, p.z);
    };
    float radius = 0.0f;
    // The longest transformed axis serves as the mesh's size: scales of 2, 1 and 1 give 2. It goes
    // to AddTriangle as a depth bias, which alters the sort key only and not where the hull is
    // projected.
    for (int axis = 0; axis < 3; ++axis) radius = std::max(radius, glm::length(Vector3(toCamera[axis])));
    const SDL_Color color = ToSdl(outline.outlineColor);
    for (const MeshTriangle& t : UnitMesh(renderer.mesh)) {
        const Vector3 a = grown(Vector3(toCamera * glm::vec4(t.a, 1.0f)));
        Vector3 b = grown(Vector3(toCamera * glm::vec4(t.b, 1.0f)));
        Vector3 c = grown(Vector3(toCamera * glm::vec4(t.c, 1.0f)));
        if (mirrored) std::swap(b, c);
        // The sign is all that is needed here, so the normal is left unnormalised; a degenerate
        // triangle gives zero and is skipped with the back faces.
        const Vector3 normal = glm::cross(b - a, c - a);
        const float facing = orthographic_ ? normal.z : glm::dot(normal, a);
        if (facing >= 0.0f) continue;
        AddTriangle(a, b, c, color, false, 0.0f, overlay, radius);
    }
}

void SceneGeometry::AddShadow(const MeshRenderer& renderer) {
    const glm::mat4 toWorld = renderer.GetTransform().LocalToWorldMatrix();
    // Shadows are worked out in world space, where the ground is y = 0, so mirroring is judged
    // without the view matrix.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.0f;
    // Just above the ground, so the mark lies over it and under everything standing on it.
    constexpr float kGround = 0.0f;
    constexpr float kLift = 0.005f;
    const auto flat = [&](const Vector3& p) {
        // The distance along the ray that brings the point to the ground. From (0, 2, 0) with
        // direction (0.36, -0.8, 0.48) it is 2 / 0.8 = 2.5, landing on (0.9, 0, 1.2) before the
        // lift.
        const float along = (p.y - kGround) / -sunDirection_.y;
        return Vector3(view_ * glm::vec4(p + sunDirection_ * along + Vector3(0.0f, kLift, 0.0f), 1.0f));
    };
    for (const MeshTriangle& t : UnitMesh(renderer.mesh)) {
        const Vector3 a(toWorld * glm::vec4(t.a, 1.0f));
        Vector3 b(toWorld * glm::vec4(t.b, 1.0f));
        Vector3 c(toWorld * glm::vec4(t.c, 1.0f));
        if (mirrored) std::swap(b, c);
        // Faces wholly below the ground cast nothing on it; one that reaches above it is kept
        // whole.
        if (a.y < kGround - 1e-3f && b.y < kGround - 1e-3f && c.y < kGround - 1e-3f) continue;
        // Only the faces turned to the sun: on a closed convex mesh their shadows tile without overlap.
        if (glm::dot(glm::cross(b - a, c - a), sunDirection_) >= 0.0f) continue;
        Vector3 fa = flat(a);
        Vector3 fb = flat(b);
        Vector3 fc = flat(c);
        // Passed as a floor at the lift height, so it sorts after planes at ground level and
        // before everything that is not a floor.
        AddTriangle(fa, fb, fc, kShadow, true, kGround + kLift);
    }
}

void SceneGeometry::AddTrail(const TrailRenderer& trail, double now) {
    const auto& points = trail.Points();
    if (points.size() < 2 || !(trail.width > 0.0f) || !(trail.time > 0.0f)) return;
    const Color base = BaseColorOf(trail);
    const float halfWidth = trail.width * 0.5f;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector3 p0(view_ * glm::vec4(points[i].position, 1.0f));
        const Vector3 p1(view_ * glm::vec4(points[i + 1].position, 1.0f));
        Vector2 along(p1.x - p0.x, p1.y - p0.y);
        const float length = glm::length(along);
        // A segment pointing straight along the view has no extent on the view plane, hence no
        // sideways direction to give it width.
        if (!(length > 1e-6f)) continue;
        // The ribbon faces the camera: its width runs across the segment on the view plane.
        const Vector2 side = Vector2(-along.y, along.x) / length * halfWidth;
        // The subtraction is done in double, as float would lose fine steps once the clock is
        // large. A point aged 0.2 on a trail with time 0.5 gives 0.4, so its segment keeps 60% of
        // its alpha.
        const float age = static_cast<float>((now - points[i].time) / trail.time);
        Color color = base;
        color.a *= std::clamp(1.0f - age, 0.0f, 1.0f);
        if (!(color.a > 0.0f)) continue;
        const Vector3 a = p0 - Vector3(side, 0.0f);
        const Vector3 b = p0 + Vector3(side, 0.0f);
        const Vector3 c = p1 + Vector3(side, 0.0f);
        const Vector3 d = p1 - Vector3(side, 0.0f);
        AddTriangle(a, b, c, ToSdl(color));
        AddTriangle(a, c, d, ToSdl(color));
    }
}

// Nothing is stored per particle: positions, size and alpha all follow from the clock, so the
// burst repeats every duration. With duration 2 at time 5 the phase is 0.5: alpha is halved, size
// is at 75% and particles are halfway out to the radius.
void SceneGeometry::AddParticles(const ParticleSystem& particles, double now) {
    const int count = std::clamp(particles.burstCount, 0, 256);
    const double duration = std::max(0.01, static_cast<double>(particles.duration));
    const float phase = static_cast<float>(std::fmod(std::max(now, 0.0), duration) / duration);
    const Vector3 centre(view_ * glm::vec4(particles.GetTransform().Position(), 1.0f));
    const glm::mat3 toCamera(view_);
    Color color = particles.startColor;
    color.a *= 1.0f - phase;
    const float half = 0.5f * particles.startSize * (1.0f - 0.5f * phase);
    if (!(color.a > 0.0f) || !(half > 0.0f)) return;
    for (int i = 0; i < count; ++i) {
        // Directions spread evenly over a sphere, the same every burst.
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const float angle = 2.39996323f * static_cast<float>(i);
        const Vector3 direction(ring * std::cos(angle), y, ring * std::sin(angle));
        const Vector3 p = centre + toCamera * direction * (particles.radius * phase);
        // The corners are offset in camera space, so each square faces the viewer however the
        // camera is turned.
        AddTriangle(p + Vector3(-half, -half, 0), p + Vector3(-half, half, 0), p + Vector3(half, half, 0),
                    ToSdl(color));
        AddTriangle(p + Vector3(-half, -half, 0), p + Vector3(half, half, 0), p + Vector3(half, -half, 0),
                    ToSdl(color));
    }
}

// The single way into the face list for everything drawn. The finite test also keeps NaN out of
// the depth key, where it would break the ordering std::sort relies on.
void SceneGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c, SDL_Color color, bool floor, float height,
                                bool overlay, float depthBias) {
    // A NaN or infinite scale or position somewhere up the hierarchy: nothing sane to draw.
    if (!Finite(a) || !Finite(b) || !Finite(c)) return;
    // Dropped only when wholly beyond the far plane; a triangle that reaches across it is kept
    // uncut.
    if (a.z > far_ && b.z > far_ && c.z > far_) return;
    const bool inFront[3] = {a.z >= near_, b.z >= near_, c.z >= near_};
    if (!inFront[0] && !inFront[1] && !inFront[2]) return;
    // Clip against the near plane so a ground plane reaching behind the camera still shows its front.
    Vector3 polygon[4];
    int count = 0;
    const Vector3 corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        const Vector3& from = corners[i];
        const Vector3& to = corners[(i + 1) % 3];
        if (inFront[i]) polygon[count++] = from;
        if (inFront[i] != inFront[(i + 1) % 3]) {
            // The ends lie on different sides of the near plane, so the divisor is not zero. With
            // near 0.3, an edge from z = 1.3 to z = -0.7 is cut at t = 0.5.
            const float t = (near_ - from.z) / (to.z - from.z);
            polygon[count++] = from + (to - from) * t;
        }
    }
    for (int i = 1; i + 1 < count; ++i) {
        const Vector3& p0 = polygon[0];
        const Vector3& p1 = polygon[i];
        const Vector3& p2 = polygon[i + 1];
        const SDL_FPoint t0 = ToTarget(p0);
        const SDL_FPoint t1 = ToTarget(p1);
        const SDL_FPoint t2 = ToTarget(p2);
        // The rasteriser works in integers: a corner absurdly far off screen must not reach it.
        if (!Reasonable(t0) || !Reasonable(t1) || !Reasonable(t2)) continue;
        // The mean camera-space depth of this piece becomes its sort key. Pieces cut further by
        // the guard band share it, so they stay together in the order.
        const float depth = (p0.z + p1.z + p2.z) / 3.0f + depthBias;
        const SDL_FPoint corners2d[3] = {t0, t1, t2};
        if (InsideGuardBand(corners2d)) {
            AddFace(corners2d, 3, color, floor, overlay, height, depth);
            continue;
        }
        // A corner thousands of pixels off screen (a ground plane just past the near plane) overflows
        // the software rasteriser, which then draws nothing: cut the face down to a band around the view.
        SDL_FPoint cut[9];
        const int kept = ClipToGuardBand(corners2d, cut);
        if (kept >= 3) AddFace(cut, kept, color, floor, overlay, height, depth);
    }
}

bool SceneGeometry::InsideGuardBand(const SDL_FPoint (&points)[3]) const {
    for (const SDL_FPoint& p : points) {
        if (p.x < GuardLeft() || p.x > GuardRight() || p.y < GuardTop() || p.y > GuardBottom()) return false;
    }
    return true;
}

int SceneGeometry::ClipToGuardBand(const SDL_FPoint (&triangle)[3], SDL_FPoint (&out)[9]) const {
    // The passes swap the two buffers, since clip cannot read and write the same one, and the last
    // writes to out. Each cut adds at most one corner to a convex polygon, so four cuts make at
    // most seven.
    SDL_FPoint a[9];
    SDL_FPoint b[9];
    int count = 3;
    std::copy(std::begin(triangle), std::end(triangle), a);
    // One edge of the band at a time: keep what lies inside, add where the polygon crosses it.
    const auto clip = [&count](const SDL_FPoint* in, SDL_FPoint* result, auto inside, auto cross) {
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const SDL_FPoint& from = in[i];
            const SDL_FPoint& to = in[(i + 1) % count];
            if (inside(from)) result[kept++] = from;
            // cross runs only for an edge with one end inside and the other outside, so its two
            // coordinates differ and the division holds. If a pass leaves no corners, the loops
            // after it do nothing.
            if (inside(from) != inside(to)) result[kept++] = cross(from, to);
        }
        count = kept;
    };
    const auto atX = [](float x) {
        return [x](const SDL_FPoint& p, const SDL_FPoint& q) {
            const float t = (x - p.x) / (q.x - p.x);
            return SDL_FPoint{x, p.y + (q.y - p.y) * t};
        };
    };
    const auto atY = [](float y) {
        return [y](const SDL_FPoint& p, const SDL_FPoint& q) {
            const float t = (y - p.y) / (q.y - p.y);
            return SDL_FPoint{p.x + (q.x - p.x) * t, y};
        };
    };
    // For a view 1080 pixels wide starting at x = 0, the band reaches from -1024 to 2104.
    const float left = GuardLeft(), right = GuardRight(), top = GuardTop(), bottom = GuardBottom();
    clip(
        a, b, [left](const SDL_FPoint& p) { return p.x >= left; }, atX(left));
    clip(
        b, a, [right](const SDL_FPoint& p) { return p.x <= right; }, atX(right));
    clip(
        a, b, [top](const SDL_FPoint& p) { return p.y >= top; }, atY(top));
    clip(
        b, out, [bottom](const SDL_FPoint& p) { return p.y <= bottom; }, atY(bottom));
    return count;
}

void SceneGeometry::AddFace(const SDL_FPoint* points, int count, SDL_Color color, bool floor, bool overlay,
                            float height, float depth) {
    for (int i = 1; i + 1 < count; ++i) {
        // The record must be pushed before its corners, because the current size of unsorted_ is
        // the index the first of them will get.
        faces_.push_back({floor, overlay, height, depth, static_cast<std::uint32_t>(unsorted_.size())});
        for (const SDL_FPoint& t : {points[0], points[i], points[i + 1]})
            unsorted_.push_back(SDL_Vertex{t, color, SDL_FPoint{0, 0}});
    }
}

SDL_FPoint SceneGeometry::ToTarget(Vector3 cameraSpace) const {
    const glm::vec4 clip = projection_ * glm::vec4(cameraSpace, 1.0f);
    // An orthographic view needs no perspective divide, and a w near zero is replaced by 1 to keep
    // the result finite.
    const float w = orthographic_ || !(std::abs(clip.w) > 1e-6f) ? 1.0f : clip.w;
    const float ndcX = clip.x / w;
    const float ndcY = clip.y / w;
    // Maps -1..1 to the viewport, with y flipped because target rows count downwards: y = 1 lands
    // on the top edge, and (0, 0) in a 1080 by 1920 viewport at the origin lands on (540, 960).
    return SDL_FPoint{
        static_cast<float>(viewport_.x) + (0.5f + 0.5f * ndcX) * static_cast<float>(viewport_.width),
        static_cast<float>(viewport_.y) + (0.5f - 0.5f * ndcY) * static_cast<float>(viewport_.height)};
}

}  // namespace nw
