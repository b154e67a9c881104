#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Tween.h"

namespace nw {

class GameObject;
class Image;

/// The open and close animation every popup panel shares: the background dims in, then the panel
/// springs open; closing plays it back. The back key closes the popup shown last.
class Popup : public Component {
    NW_COMPONENT(Popup)
public:
    static constexpr float kFadeInSeconds = 0.1f;
    static constexpr float kScaleInSeconds = 0.1f;
    static constexpr float kScaleOutSeconds = 0.08f;
    static constexpr float kFadeOutSeconds = 0.08f;

    void Show();
    void Hide();
    /// True once opening has finished, until closing has.
    bool IsOpen() const { return isOpen; }
    /// True when a popup closed on this frame's back key press, which is then used up.
    static bool BackKeyTaken(Engine& engine);

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StopAnimation();
    void Forget();

    Ref<GameObject> container;
    Ref<GameObject> popup;
    Ref<Image> background;
    float backgroundAlpha = 180.0f;
    bool isOpen = false;
    TweenHandle step;
};

}  // namespace nw
