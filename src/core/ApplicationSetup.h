#pragma once

#include "core/base/Singleton.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace nw {

class Camera;
class Canvas;

/// Fixes the frame rate and the time scale, and moves the main camera back along its view on screens
/// taller than 16:9, so the portrait layout shows the same world on every phone. It applies again
/// whenever the screen changes shape (a desktop window being resized).
class ApplicationSetup : public Singleton<ApplicationSetup> {
    NW_COMPONENT(ApplicationSetup)
public:
    /// The 16:9 reference, written with five decimals.
    static constexpr float baseRate = 1.77777f;

    Ref<Canvas> canvas;
    Ref<Camera> mainCamera;
    /// World units the camera moves back per unit of height / width above 16:9.
    float camPosMultiplier = 2.5f;
    float thisScreenProportion = 1.0f;
    /// The signed distance the camera was moved along its forward direction.
    float additionalHeight = 0.0f;
    /// Half the screen's height in canvas units, less 75.
    float upperBound = 0.0f;

    /// Places the camera for this screen's shape, always starting from where the scene put it.
    void AdjustCameraSizeAndPosition();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Camera* TheCamera() const;
    void ComputeUpperBound();

    float thisScreenRate = 0.0f;
    /// The camera's place on its parent (or in the world, without one), so a rig moved since keeps
    /// its move.
    Vector3 originalPos{0.0f};
    bool originalKnown = false;
    int appliedWidth = 0;
    int appliedHeight = 0;
};

}  // namespace nw
