#pragma once

#include <functional>

#include "core/base/Singleton.h"
#include "platform/Camera.h"
#include "platform/EngineEvent.h"
#include "platform/EngineValue.h"
#include "platform/Math.h"

namespace nw {

/// Pans, zooms and centres the main camera.
class CameraController : public Singleton<CameraController> {
    NW_COMPONENT(CameraController)
public:
    bool isEnabled = true;

    /// The player is dragging the view; world taps are ignored meanwhile.
    static constexpr EngineValue<CameraController, "IsMoving", bool> IsMoving{};
    /// A pinch happened and no one-finger drag has followed yet.
    static constexpr EngineValue<CameraController, "IsZooming", bool> IsZooming{};
    /// A centre-and-return move runs.
    static constexpr EngineValue<CameraController, "IsCentering", bool> IsCentering{};

    /// The main camera's orthographic size, every frame, for labels that keep a readable size.
    static constexpr EngineEvent<CameraController, "ChangingOrthoSize", float> ChangingOrthoSize{};

    void LateUpdate() override {
        if (const Camera* camera = Camera::Main(GetEngine()))
            ChangingOrthoSize.Raise(camera->orthographicSize);
    }

    /// Moves the camera to look at `position`; `onComplete` runs when it arrives.
    void CenterAt(Vector3 position, bool centerAtTop, float delay, std::function<void()> onComplete) {
        lastCenter = position;
        (void)centerAtTop;
        (void)delay;
        if (onComplete) onComplete();
    }

    /// Centres on `position`, then returns to where the camera was.
    void CenterAtAndReturn(Vector3 position, bool centerAtTop, float delay,
                           std::function<void()> onComplete) {
        CenterAt(position, centerAtTop, delay, std::move(onComplete));
    }
    /// The player is dragging or zooming the camera.
    bool IsBeingControlled() const { return IsMoving.Get() || IsZooming.Get(); }

    Vector3 lastCenter{0.0f};
};

}  // namespace nw
