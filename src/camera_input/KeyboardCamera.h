#pragma once

#include "platform/Component.h"

namespace nw {

class CameraController;

/// Desktop keys for the camera rig beside it: arrows or WASD pan, + and - zoom, Home centres on the
/// focused area (the first area when none is). Keys do nothing while touch control is off.
class KeyboardCamera : public Component {
    NW_COMPONENT(KeyboardCamera)
public:
    /// Pan speed in orthographic sizes per second, so the view crosses the screen in the same time at
    /// any zoom.
    float panSpeed = 1.0f;
    /// Orthographic size (or degrees of field of view) per second while + or - is held.
    float zoomPerSecond = 8.0f;

    void VisitFields(FieldVisitor& v) override;
    void Update() override;

private:
    void Pan(CameraController& controller, float deltaTime);
    void CenterOnFocusedArea(CameraController& controller);
};

}  // namespace nw
