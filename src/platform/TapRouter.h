#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/TouchPresses.h"

namespace nw {

class Collider;
class GameObject;

/// Turns touches into taps on world objects. When a touch begins, a ray from the main camera through
/// it picks the nearest collider, whose object's enabled components hear OnTapDown; when that touch
/// ends over the same collider they hear OnTap. Only touches count: a front end playing with the mouse
/// reports it as a finger.
class TapRouter : public EngineSystem {
public:
    explicit TapRouter(Engine& engine);

    /// Layers that can be tapped.
    int layerMask = ~0;
    bool includeTriggers = true;
    float maxDistance = std::numeric_limits<float>::infinity();
    /// When set and true for a screen point, a press or release there does not reach the world
    /// (the interface is on top).
    std::function<bool(Vector2)> isOverUi;

    void BeginFrame() override;

private:
    /// The collider under a screen point, or null (also when the point is over the interface).
    Collider* Pick(Vector2 screen) const;
    static void Notify(GameObject& object, void (Component::*hook)());

    TouchPresses<Collider> presses_;
};

}  // namespace nw
