#pragma once

#include <cstdint>
#include <vector>

#include <SDL_render.h>
#include <glm/mat4x4.hpp>

#include "Viewport.h"
#include "platform/Math.h"

namespace nw {

class Camera;
class Engine;
class Light;
class MeshRenderer;
class Outline;
class ParticleSystem;
class TrailRenderer;

/// The main camera's view of the scene as flat-shaded triangles in target pixels, sorted back to
/// front so one geometry call draws them with correct overlap. Buffers are kept between frames.
class SceneGeometry {
public:
    /// Projects every visible renderer, trail and playing particle effect on a layer of the camera's
    /// culling mask.
    void Build(Engine& engine, const Camera& camera, const Viewport& viewport);

    const std::vector<SDL_Vertex>& Vertices() const { return vertices_; }
    int TriangleCount() const { return static_cast<int>(vertices_.size() / 3); }

private:
    struct Face {
        // Planes are floors: drawn before everything else, lowest first, so a big ground plane whose
        // centre is near the camera never covers what stands on it far away.
        bool floor = false;
        // Drawn after every other face: what a material with an always-passing depth test shows.
        bool overlay = false;
        float height = 0.0f;
        float depth = 0.0f;
        std::uint32_t first = 0;  // index of its first vertex in unsorted_
    };

    void AddMesh(const MeshRenderer& renderer);
    /// The mesh grown by the outline's width on screen, in its colour, just behind the mesh itself.
    void AddOutline(const MeshRenderer& renderer, const Outline& outline, bool overlay);
    /// The mesh's faces that face the sun, laid flat on the ground along the sun's rays.
    void AddShadow(const MeshRenderer& renderer);
    void AddTrail(const TrailRenderer& trail, double now);
    void AddParticles(const ParticleSystem& particles, double now);
    /// A triangle in camera space; dropped when it crosses the near plane or lies beyond the far one.
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, SDL_Color color, bool floor = false,
                     float height = 0.0f, bool overlay = false, float depthBias = 0.0f);
    /// World units per pixel at a camera-space depth.
    float WorldPerPixel(float depth) const;
    SDL_FPoint ToTarget(Vector3 cameraSpace) const;
    /// Whether every corner lies within the band of kGuardBand pixels around the view.
    bool InsideGuardBand(const SDL_FPoint (&points)[3]) const;
    /// The part of a triangle inside that band, as a convex polygon of up to 9 corners; their count.
    int ClipToGuardBand(const SDL_FPoint (&triangle)[3], SDL_FPoint (&out)[9]) const;
    /// A convex polygon as a fan of faces sharing one depth.
    void AddFace(const SDL_FPoint* points, int count, SDL_Color color, bool floor, bool overlay, float height,
                 float depth);
    static constexpr float kGuardBand = 1024.0f;
    float GuardLeft() const { return static_cast<float>(viewport_.x) - kGuardBand; }
    float GuardRight() const { return static_cast<float>(viewport_.x + viewport_.width) + kGuardBand; }
    float GuardTop() const { return static_cast<float>(viewport_.y) - kGuardBand; }
    float GuardBottom() const { return static_cast<float>(viewport_.y + viewport_.height) + kGuardBand; }

    glm::mat4 view_{1.0f};
    glm::mat4 projection_{1.0f};
    Vector3 lightInCamera_{0.0f};
    Vector3 sunDirection_{0.0f};
    Color sunColor_{1.0f, 1.0f, 1.0f, 1.0f};
    float ambient_ = 0.55f;
    float diffuse_ = 0.45f;
    bool shadows_ = false;
    float tanHalfFov_ = 0.577f;
    float orthographicSize_ = 5.0f;
    Viewport viewport_;
    bool orthographic_ = false;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    std::vector<SDL_Vertex> unsorted_;
    std::vector<Face> faces_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace nw
