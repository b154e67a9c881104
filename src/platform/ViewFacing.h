#pragma once

#include "platform/Math.h"

namespace nw {

class Transform;

/// Keeps a world-space sign or label turned towards the main camera's view: it looks at the point
/// 999 units from the origin along the view, so every sign ends up nearly parallel to the screen.
/// Turning is the costly part of a sign's step, so it turns again only when the camera has turned or
/// the sign has moved since the last turn.
class ViewFacing {
public:
    /// Turns `target` if the view or its position changed; nothing without a main camera.
    void Face(Transform& target);
    /// The next Face turns whatever changed.
    void Forget() { faced_ = false; }

private:
    bool faced_ = false;
    Quaternion view_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 position_{0.0f};
};

}  // namespace nw
