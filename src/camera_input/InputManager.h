#pragma once

#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

class Camera;

/// Something in the world that hears a finger land on it.
class ITouchable {
public:
    virtual bool TouchBegan() = 0;
    virtual bool TouchMoved() = 0;
    virtual bool TouchEnded() = 0;
    virtual bool TouchEntered() = 0;

protected:
    ~ITouchable() = default;
};

/// Hands each new touch to the ITouchable under it, found by a ray from `mainCamera`. It turns off
/// touches as pointer presses and multi-touch while it lives, so it cannot share a scene with the
/// camera controller, the build-scene dragger or the tap handlers, which all rely on them.
class InputManager : public Component {
    NW_COMPONENT(InputManager)
public:
    /// The camera the rays start from; the main camera when empty.
    Ref<Camera> mainCamera;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void VisitFields(FieldVisitor& v) override { v("mainCamera", mainCamera); }

private:
    bool hadMouseFromTouches = true;
    bool hadMultiTouch = true;
};

}  // namespace nw
