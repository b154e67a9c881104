#pragma once

#include <string>

#include "BarController.h"
#include "Upgradable.h"
#include "core/base/ConsumableType.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/FieldVisitor.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace nw {

class Button;
class GameObject;
class Image;
class RectTransform;
class TextLabel;

/// A button that shows one upgradable (icon, level, price, what the next levels bring, a five-slice
/// bar, a lock panel while it is locked) and buys its levels when tapped. It reads the upgradable
/// afresh on every refresh and keeps nothing else.
class UpgradeButton : public Component {
    NW_COMPONENT(UpgradeButton)
public:
    Ref<Upgradable> upgradable;
    Ref<Button> button;
    Ref<RectTransform> rectTransform;
    Ref<TextLabel> priceText;
    Ref<TextLabel> tittleText;
    Ref<TextLabel> levelText;
    Ref<TextLabel> valueText;
    Ref<TextLabel> buyPriceText;
    Ref<Image> myIcon;
    Ref<Image> outline;
    Ref<Image> upgradeButtonImage;
    Ref<Image> buyButtonImage;
    /// The lock panel's own button, which buys the locked upgradable.
    Ref<Button> buyButton;
    Color activeColor{0.30f, 0.75f, 0.35f, 1.0f};
    bool maxLevel = false;
    float currentPrice = 0.0f;
    int currentLevel = 0;
    ConsumableType consumableType = ConsumableType::SilverCoin;
    Ref<BarController> barController;
    Ref<GameObject> lockedUpgrade;

    /// Remembers the upgradable and draws it at once.
    virtual void Setup(Upgradable& shown);
    /// Redraws everything from the upgradable.
    void UpdateUpgradeText();
    virtual void UpdateValueTxt();
    virtual Color ActiveColor() const;
    void On_Click();
    void ToggleHighlight(bool on);
    void SetMaxLevel();

    /// How many levels a tap buys; redraws the price for that many.
    void SetBuyAmount(UpgradeAmount amount);
    UpgradeAmount BuyAmount() const { return buyAmount; }
    /// The levels the shown price pays for (0 at the max level).
    int LevelsShown() const { return levelsShown; }
    /// Whether a tap now would buy something: a level, or the locked upgradable itself.
    bool CanBuy() const { return canBuy; }

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

protected:
    /// Writes a label only when its text changes; a missing label is skipped.
    static void SetText(const Ref<TextLabel>& label, const std::string& text);
    /// The level whose values the value text shows as "next".
    int NextShownLevel() const { return currentLevel + (levelsShown > 1 ? levelsShown : 1); }

private:
    /// One log line for everything the template or the asset lacks; the button then draws plainly.
    void ReportProblems() const;

    UpgradeAmount buyAmount = UpgradeAmount::One;
    int levelsShown = 0;
    bool canBuy = false;
    Subscription clicked;
    Subscription buyClicked;
};

}  // namespace nw
