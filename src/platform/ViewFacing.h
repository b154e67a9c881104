#pragma once

#include <cstdint>

namespace nw {

class Camera;
class Transform;

/// Keeps a world-space sign or label turned towards the main camera's view: it looks at the point
/// 999 units from the origin along the view, so every sign ends up nearly parallel to the screen.
/// Turning is the costly part of a sign's step, so it turns again only when the camera or the sign
/// has moved or turned since (their transforms' versions tell).
class ViewFacing {
public:
    /// Turns `target` if the view or its pose changed; nothing without a main camera.
    void Face(Transform& target);
    /// The next Face turns the sign whatever changed.
    void Forget() { camera_ = nullptr; }

private:
    const Camera* camera_ = nullptr;
    std::uint32_t cameraVersion_ = 0;
    std::uint32_t targetVersion_ = 0;
};

}  // namespace nw
