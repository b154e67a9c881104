/*
 * Passes a tap on one of three amount buttons to the upgrades manager and colours the buttons to
 * match the choice. It keeps no amount of its own: ShowAmount paints whatever it is given, and
 * FacilityUpgrades_Screen calls it when its own amount is set.
 */
#include "BuyAmountToggle.h"

#include "UpgradesManager.h"
#include "platform/Button.h"
#include "platform/Image.h"

namespace nw {

void BuyAmountToggle::VisitFields(FieldVisitor& v) {
    v("one", one);
    v("ten", ten);
    v("max", max);
    v("selectedColor", selectedColor);
    v("idleColor", idleColor);
}

void BuyAmountToggle::Awake() {
    if (Button* b = one.Get())
        oneClicked = b->onClick.Subscribe(*this, [this] { Choose(UpgradeAmount::One); });
    if (Button* b = ten.Get())
        tenClicked = b->onClick.Subscribe(*this, [this] { Choose(UpgradeAmount::Ten); });
    if (Button* b = max.Get())
        maxClicked = b->onClick.Subscribe(*this, [this] { Choose(UpgradeAmount::Max); });
}

void BuyAmountToggle::Choose(UpgradeAmount amount) {
    if (UpgradesManager* manager = UpgradesManager::Instance()) {
        manager->SetBuyAmount(amount);
    } else {
        // Without a manager the tap only recolours the buttons.
        ShowAmount(amount);
    }
}

void BuyAmountToggle::ShowAmount(UpgradeAmount amount) {
    const auto paint = [&](const Ref<Button>& button, UpgradeAmount mine) {
        const Button* b = button.Get();
        // An unassigned button is skipped, so a switch with fewer buttons still paints the others.
        if (b == nullptr) return;
        if (Image* image = b->targetGraphic.Get()) image->color = amount == mine ? selectedColor : idleColor;
    };
    paint(one, UpgradeAmount::One);
    paint(ten, UpgradeAmount::Ten);
    paint(max, UpgradeAmount::Max);
}

}  // namespace nw
