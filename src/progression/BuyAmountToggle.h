#pragma once

#include "base/Upgradable.h"
#include "platform/Event.h"
#include "platform/FieldVisitor.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace nw {

class Button;

/// The x1 / x10 / max switch of an upgrade list: how many levels one tap of its buttons buys. The
/// choice is the upgrades manager's, shared by every list.
class BuyAmountToggle : public Component {
    NW_COMPONENT(BuyAmountToggle)
public:
    Ref<Button> one;
    Ref<Button> ten;
    Ref<Button> max;
    Color selectedColor{0.95f, 0.75f, 0.25f, 1.0f};
    Color idleColor{0.52f, 0.40f, 0.26f, 1.0f};

    /// Colours the button of the chosen amount.
    void ShowAmount(UpgradeAmount amount);

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

private:
    void Choose(UpgradeAmount amount);

    Subscription oneClicked;
    Subscription tenClicked;
    Subscription maxClicked;
};

}  // namespace nw
