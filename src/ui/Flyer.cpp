/*
 * Picks one of the configured paths at random on waking, turns its viewport points into world
 * points through the main camera and hands them to a tween that carries the object along them. The
 * object is destroyed when the tween completes, or at once when there is nothing to fly.
 */
#include "Flyer.h"

#include <glm/geometric.hpp>

#include "platform/Camera.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Tweens.h"

namespace nw {

std::vector<Vector3> Flyer::Trajectory::GetWorldPoints(Engine& engine, float camDistance) const {
    std::vector<Vector3> points;
    const Camera* camera = Camera::Main(engine);
    if (camera == nullptr) return points;
    for (const Vector2& viewport : viewportPoints)
        points.push_back(camera->ViewportToWorldPoint(Vector3(viewport, camDistance)));
    return points;
}

// Adds up the straight segments between neighbouring points, so fewer than two points give 0. For
// (0,0,0), (3,0,0), (3,4,0) the result is 3 + 4 = 7.
float Flyer::Trajectory::GetLength(const std::vector<Vector3>& worldPoints) {
    float length = 0.0f;
    for (std::size_t i = 1; i < worldPoints.size(); ++i)
        length += glm::distance(worldPoints[i - 1], worldPoints[i]);
    return length;
}

void Flyer::VisitFields(FieldVisitor& v) {
    v("camDistance", camDistance);
    v("speed", speed);
    v("lookAtDirection", lookAtDirection);
    v("trajectories", trajectories, {.maxLength = 32});
}

void Flyer::Awake() {
    Engine& engine = GetEngine();
    // The negated comparison also turns away a NaN speed, which `speed <= 0` would let through to
    // the division below.
    if (trajectories.empty() || !(speed > 0.0f)) {
        Debug::LogWarning("Flyer " + GetGameObject().name + " has no trajectory or no speed; it is removed");
        engine.Destroy(GetGameObject());
        return;
    }
    const Trajectory& path = trajectories[static_cast<std::size_t>(
        engine.GetRandom().Range(0, static_cast<int>(trajectories.size())))];
    std::vector<Vector3> points = path.GetWorldPoints(engine, camDistance);
    if (points.empty()) {
        engine.Destroy(GetGameObject());
        return;
    }
    // Measured along straight segments, while the tween follows a curve through the points, so the
    // pace only approximates `speed`. A length of 20 at speed 4 takes 5 seconds.
    flightSeconds = Trajectory::GetLength(points) / speed;
    GetTransform().SetPosition(points.front());
    engine.System<Tweens>()
        .DOPath(GetTransform(), points, flightSeconds, PathType::CatmullRom, 10)
        .SetEase(Ease::Linear)
        .OnComplete([this] { GetEngine().Destroy(GetGameObject()); });
}

void Flyer::OnDestroy() {
    // The completion callback captures this component, so the tween must not outlive it.
    GetEngine().System<Tweens>().KillTweensOf(&GetTransform());
}

}  // namespace nw
