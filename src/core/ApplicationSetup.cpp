/*
 * Sets the frame settings, fits the camera to the screen's shape and works out upperBound from its
 * height. Awake and Start both run the fitting, and Update repeats it only when the camera's pixel
 * size differs from the one last applied. The first fitting stores the camera's local position and
 * later ones offset from that, so repeated calls do not add up.
 */
#include "ApplicationSetup.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/FieldVisitor.h"
#include "platform/GameObject.h"

namespace nw {

namespace {
constexpr int kTargetFrameRate = 60;
constexpr float kUpperMargin = 75.0f;
}  // namespace

void ApplicationSetup::VisitFields(FieldVisitor& v) {
    v("canvas", canvas);
    v("mainCamera", mainCamera);
    v("camPosMultiplier", camPosMultiplier);
}

Camera* ApplicationSetup::TheCamera() const {
    if (Camera* camera = mainCamera.Get()) return camera;
    return Camera::Main(GetEngine());
}

void ApplicationSetup::Awake() {
    FrameTime& time = GetEngine().Time();
    time.timeScale = 1.0f;
    time.targetFrameRate = kTargetFrameRate;
    AdjustCameraSizeAndPosition();
    ComputeUpperBound();
}

void ApplicationSetup::Start() {
    ComputeUpperBound();
    AdjustCameraSizeAndPosition();
}

void ApplicationSetup::Update() {
    const Camera* camera = TheCamera();
    if (camera == nullptr || (camera->pixelWidth == appliedWidth && camera->pixelHeight == appliedHeight))
        return;
    ComputeUpperBound();
    AdjustCameraSizeAndPosition();
}

void ApplicationSetup::ComputeUpperBound() {
    const Camera* camera = TheCamera();
    if (camera == nullptr) return;
    const Canvas* main = canvas.Get();
    const float scale = main != nullptr ? main->ScaleFactor() : 1.0f;
    // A zero scale would divide by zero below; the previous bound is kept instead.
    if (!std::isfinite(scale) || scale <= 0.0f) return;
    // A height of 1920 pixels at scale 2 gives 960 / 2 - 75 = 405.
    upperBound = static_cast<float>(camera->pixelHeight / 2) / scale - kUpperMargin;
}

void ApplicationSetup::AdjustCameraSizeAndPosition() {
    Camera* camera = TheCamera();
    if (camera == nullptr) return;
    Transform& transform = camera->GetTransform();
    if (!originalKnown) {
        originalPos = transform.LocalPosition();
        originalKnown = true;
    }
    // Stored before the size check, so a minimised window is not handled again on every Update.
    appliedWidth = camera->pixelWidth;
    appliedHeight = camera->pixelHeight;
    // A minimised window has no shape to fit.
    if (camera->pixelWidth <= 0 || camera->pixelHeight <= 0) return;
    thisScreenRate = static_cast<float>(camera->pixelHeight) / static_cast<float>(camera->pixelWidth);
    if (thisScreenRate > baseRate) {
        thisScreenProportion = thisScreenRate / baseRate;
        // A 1080 by 2400 screen has a rate of about 2.222, giving (1.77777 - 2.222) * 2.5, or
        // about -1.11. The negative sign moves the camera backwards.
        additionalHeight = (baseRate - thisScreenRate) * camPosMultiplier;
    } else {
        thisScreenProportion = 1.0f;
        additionalHeight = 0.0f;
    }
    // Uses the local rotation because the result is added to a local position.
    const Vector3 localForward = transform.LocalRotation() * Vector3(0.0f, 0.0f, 1.0f);
    transform.SetLocalPosition(originalPos + localForward * additionalHeight);
}

}  // namespace nw
