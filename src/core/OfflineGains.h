#pragma once

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "ui/ElementAnimation.h"
#include "ui/TweenableElement.h"

namespace nw {

class Button;
class CanvasGroup;
class Material;
class TextLabel;

/// The screen that offers the earnings of the time away and credits them when the player accepts.
/// It sits inactive in the scene until there is something to offer.
class OfflineGains : public Component {
    NW_COMPONENT(OfflineGains)
public:
    /// Before the first part springs open, so the screen settles in first.
    static constexpr float kOpenDelaySeconds = 0.5f;
    // The screen's own fade, timed like the other element screens'.
    static constexpr float kFadeDelaySeconds = ElementAnimation::kFadeDelaySeconds;
    static constexpr float kFadeSeconds = ElementAnimation::kFadeSeconds;
    /// GoldBar comes with every SilverCoin, drawn between these factors (both included).
    static constexpr float kMinGoldFactor = 8.0f;
    static constexpr float kMaxGoldFactor = 11.0f;
    /// How far the background texture scrolls each fixed step, on both axes.
    static constexpr float kTextureScrollStep = 0.001f;

    std::shared_ptr<Material> textureMaterial;
    Ref<Button> acceptButton;
    Ref<TextLabel> valueText;
    Ref<TextLabel> secondValueText;
    Ref<CanvasGroup> canvasGroup;
    std::vector<TweenableElement> tweenableElements;
    float waitTime = 0.05f;
    int valueGained = 0;
    int secondValueGained = 0;

    /// Prepares the amounts and opens the screen; nothing opens for less than one whole coin.
    void SetOfflineGains(float amount);
    /// Credits the offer and closes the screen; only the first accept of an offer credits.
    void CloseAnimation();
    /// Pays an offer still on the screen without closing it; false when there was none to pay.
    bool CreditOffer();
    /// An offer is on the screen and not yet accepted.
    bool IsOffering() const { return offering; }

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void FixedUpdate() override;

private:
    Task OpenAnimation();
    Task CloseElements();
    /// Lets the tutorial show itself again, once the screen no longer needs the player's attention.
    void ReleaseTutorial();

    Subscription acceptTapped;
    bool offering = false;
};

}  // namespace nw
