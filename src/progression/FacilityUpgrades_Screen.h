#pragma once

#include <vector>

#include "base/FacilityUpgradeViews.h"
#include "base/Upgradable.h"
#include "platform/Event.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"
#include "platform/TemplateRef.h"

namespace nw {

class Button;
class Facility;
class Image;
class RectTransform;
class TextLabel;
class UpgradeBadge;
class UpgradeButton;

/// The upgrade screen of one facility: one button per work spot, every unlocked spot's and the
/// first locked one's, whose lock panel sells it. Its buttons are made once and reused.
class FacilityUpgrades_Screen : public SpotUnlockScreen {
    NW_COMPONENT(FacilityUpgrades_Screen)
public:
    Ref<RectTransform> content;
    TemplateRef upgradeButtonPrefab;
    /// The buttons of money rate facilities and of storages, which show their own values.
    TemplateRef mafiaButtonPrefab;
    TemplateRef storageButtonPrefab;
    /// The screen's place among its area's screens.
    int index = 0;

    void Setup(Facility& shown);
    /// Redraws the shown buttons; a locked spot is offered only after every spot before it is bought.
    void UpdateButtons();
    /// Shows the button of the spot after the one just bought.
    void ActiveNextButton() override;
    int Index() const override { return index; }

    /// Opens the screen with every button drawn afresh; Close hides it.
    void Open();
    void Close();
    bool IsOpen() const;
    void SetBuyAmount(UpgradeAmount amount);
    /// Shows the facility's badge while some shown upgrade or the offered spot can be bought.
    void RefreshBadge();

    Facility* ShownFacility() const;
    const std::vector<Ref<UpgradeButton>>& Buttons() const { return upgradeButtons; }
    /// Whether the facility has an upgrade or a spot the balance covers now.
    bool HasAffordableUpgrade() const;

    void VisitFields(FieldVisitor& v) override;

private:
    void CreateButtons(int count);
    /// How many buttons the facility gets: one per spot, one only for money rate facilities.
    int ButtonCount() const;
    /// The button template this facility's kind of values needs.
    const TemplateRef& ButtonTemplate() const;

    Ref<TextLabel> title;
    Ref<Image> icon;
    std::vector<Ref<UpgradeButton>> upgradeButtons;
    Ref<Facility> facility;
    Ref<UpgradeBadge> badge;
    UpgradeAmount buyAmount = UpgradeAmount::One;
    bool created = false;
};

}  // namespace nw
