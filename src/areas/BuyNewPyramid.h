#pragma once

#include <string>

#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/FieldVisitor.h"
#include "platform/Image.h"
#include "platform/Ref.h"
#include "platform/TextLabel.h"
#include "platform/Tween.h"

namespace nw {

class AreaManager;

/// The popup that sells a locked area: its price, a buy control lit while the player can pay it and
/// the area may open, and, for an area raised by a builder, the control that starts construction and
/// the blocks delivered so far.
class BuyNewPyramid : public Component {
    NW_COMPONENT(BuyNewPyramid)
public:
    static constexpr float kFadeSeconds = 0.1f;

    Ref<TextLabel> priceText;
    Ref<CanvasGroup> canvasGroup;
    /// The buy control's background, coloured with the enable or disable colour.
    Ref<Image> buttonBg;
    Color enableColor{0.3f, 0.75f, 0.35f, 1.0f};
    Color disableColor{0.55f, 0.55f, 0.55f, 1.0f};
    /// The buy control; its tap is On_Click.
    Ref<Button> buyButton;
    /// Shown while the area's builder may start; its tap starts construction.
    Ref<Button> startBuildingButton;
    /// "Blocks 12/60" while the builder raises the pyramid.
    Ref<TextLabel> blocksText;

    /// Remembers the area and shows its price and what the player can do with it now.
    void Setup(AreaManager& area);
    /// The buy control: pays the price and opens the area, when the player still holds it.
    void On_Click();
    /// Starts the area's construction, when its builder may start.
    void StartBuilding();
    /// Fades out and hides; camera control comes back unless the tutorial holds it.
    void ClosePopup();

    AreaManager* CurrentArea() const;
    bool CanBeBought() const { return canBeBought; }
    /// True while the start-building control is offered.
    bool OffersStartBuilding() const { return offersStart; }

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// The looks, redrawn whenever the balance or the construction moved since the last time.
    void Refresh();
    void Fade(float alpha, bool interactableAtEnd, bool hideAtEnd);

    Ref<AreaManager> currentArea;
    bool canBeBought = false;
    bool offersStart = false;
    bool fading = false;
    std::string shownBlocks;
    TweenHandle fade;
    Subscription buySubscription;
    Subscription startSubscription;
};

}  // namespace nw
