#pragma once

#include <memory>

#include "core/base/AreaInfo.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Event.h"
#include "platform/FieldVisitor.h"
#include "platform/Image.h"
#include "platform/ParticleSystem.h"
#include "platform/Ref.h"
#include "platform/TextLabel.h"
#include "platform/Tween.h"
#include "platform/ViewFacing.h"

namespace nw {

class AreaManager;
class ConsumableManager;

/// The world-space icon over a locked area: its price, lit and bouncing while the player can pay it.
/// A tap on it opens the area's tab, whose purchase popup sells the area.
class BuyAreaButton : public Component {
    NW_COMPONENT(BuyAreaButton)
public:
    Ref<TextLabel> valueText;
    Ref<Image> bg;
    Ref<Image> point;
    Ref<Image> icon;
    Ref<Button> button;
    Ref<ParticleSystem> effect;
    /// Boolean parameter "Bounce".
    Ref<Animator> anim;
    Ref<AreaManager> areaManager;
    Color enableColor{1.0f, 0.82f, 0.3f, 1.0f};
    Color disableColor{0.55f, 0.55f, 0.55f, 1.0f};
    /// The currency icon, shown once construction has delivered enough blocks.
    Ref<Image> coinImage;
    /// How far the button's face rises in a bounce (canvas units) and how long one rise takes.
    float bounceHeight = 12.0f;
    float bounceSeconds = 0.45f;

    void Setup(AreaManager& area);
    void UpdateText(float value);
    void ShowAreaButton();
    void TurnOffAreaIcon();
    void BounceOn(bool on);
    /// The icon's tap: the area's tab opens, and a locked area's tab opens its purchase popup.
    void FocusOnArea();
    /// The looks and the one-time savings milestones.
    void CheckButtons();

    /// True while the icon bobs.
    bool IsBouncing() const { return bounce.IsActive(); }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

private:
    double Balance() const;
    float Price() const;
    void Look(bool on);
    void StopBounce();

    ConsumableManager* consumableManager = nullptr;
    std::shared_ptr<AreaInfo> areaInfo;
    ViewFacing facing;
    TweenHandle bounce;
    Vector2 restingPosition;
    Subscription tapSubscription;
};

}  // namespace nw
