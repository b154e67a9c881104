#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Tween.h"
#include "platform/ViewFacing.h"

namespace nw {

class Image;
class RectTransform;
class TextLabel;

/// A floating "+amount" label: it rises, pulses and fades in 0.8 s. Pooled on the heads-up display
/// (`manager` set), or standing in the world over a work spot (`world`), facing the camera.
class FeedbackText : public Component {
    NW_COMPONENT(FeedbackText)
public:
    static constexpr float kRiseSeconds = 0.8f;

    Ref<TextLabel> text;
    Ref<RectTransform> rect;
    Ref<Image> coin;
    /// The display whose pool the text goes back to; empty for texts placed over work spots.
    Ref<Component> manager;
    float distanceY = 60.0f;
    bool world = false;

    /// Shows "+value" and starts the rise again from the beginning.
    void SetFeedbackText(float value);
    void ShowText();
    /// Stops the rise, the pulse and the fades where they are.
    void KillAll();
    /// Between a rise's start and its end.
    bool IsShowing() const { return moveTween.IsActive(); }

    void VisitFields(FieldVisitor& v) override;
    void Start() override;

private:
    void FaceCamera();

    TweenHandle moveTween;
    TweenHandle scaleTween;
    TweenHandle fadeTween;
    TweenHandle coinTween;
    Vector2 originalPos{0.0f};
    ViewFacing facing;
};

}  // namespace nw
