/*
 * Fades a pyramid's top against the buttons around it according to the camera's zoom. Awake takes
 * the material from the renderer, and each FixedUpdate divides the camera's orthographic size by
 * sizeToFullAlpha and sets both sides from that one ratio. Without a camera or a positive
 * sizeToFullAlpha, the last look stays.
 */
#include "PyramidTop.h"

#include <algorithm>

#include "platform/Camera.h"

namespace nw {

namespace {
// Up to here the buttons are fully shown; from the upper bound on they are gone and the top is whole.
constexpr float kButtonsFadeFrom = 0.75f;
constexpr float kButtonsGoneAt = 0.95f;
}  // namespace

void PyramidTop::VisitFields(FieldVisitor& v) {
    v("rend", rend);
    v("cam", cam);
    v("ui", ui, {.maxLength = 64});
    v("sizeToFullAlpha", sizeToFullAlpha, {.min = 0.001, .max = 10000.0});
}

void PyramidTop::Awake() {
    if (MeshRenderer* top = rend.Get()) mat = top->GetMaterialPointer();
}

void PyramidTop::FixedUpdate() {
    const CameraController* controller = cam.Get();
    const Camera* camera = controller != nullptr ? controller->cam.Get() : nullptr;
    if (camera == nullptr || !(sizeToFullAlpha > 0.0f)) return;
    currentAlpha_ = camera->orthographicSize / sizeToFullAlpha;

    const bool gone = currentAlpha_ >= kButtonsGoneAt;
    const float buttonAlpha = currentAlpha_ <= kButtonsFadeFrom ? 1.0f : gone ? 0.0f : 1.0f - currentAlpha_;
    for (const Ref<CanvasGroup>& handle : ui) {
        if (CanvasGroup* button = handle.Get()) {
            button->alpha = buttonAlpha;
            button->interactable = !gone;
        }
    }

    // Maps the range between the two bounds onto 0 to 1: a camera size of 25.5 over 30 is 0.85,
    // which gives a top alpha of about 0.5.
    const float topAlpha =
        std::clamp((currentAlpha_ - kButtonsFadeFrom) / (kButtonsGoneAt - kButtonsFadeFrom), 0.0f, 1.0f);
    if (mat) {
        Color color = mat->GetColor();
        color.a = topAlpha;
        mat->SetColor(color);
    }
    if (MeshRenderer* top = rend.Get()) top->SetEnabled(topAlpha != 0.0f);
}

}  // namespace nw
