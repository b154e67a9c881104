#pragma once

#include <vector>

#include "base/Upgradable.h"
#include "base/UpgradeScreens.h"
#include "core/base/Singleton.h"
#include "platform/Event.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"
#include "platform/TemplateRef.h"

namespace nw {

class AddNewSpotButton;
class AreaManager;
class BuilderUpgradeButton;
class BuyAmountToggle;
class Button;
class CanvasGroup;
class Facility;
class FacilityUpgrades_Screen;
class RectTransform;
class TabScroll;
class UpgradeButton;

/// Owns the upgrade interface: the global upgrade buttons and their panel, one screen per upgradable
/// facility grouped by area, the builder's button, and the refresh of every button when money
/// changes or something is bought.
class UpgradesManager : public Singleton<UpgradesManager>, public UpgradeScreens {
    NW_COMPONENT(UpgradesManager)
public:
    Ref<RectTransform> globalUpgradeParent;
    TemplateRef upgrabeButtonPrefab;
    /// Parent of the per-area page lists of facility screens, made from tabScrollPrefab.
    Ref<RectTransform> tabScrollParent;
    TemplateRef tabScrollPrefab;
    /// The global upgrades' list, given a tab after the areas' when the scene has one.
    Ref<TabScroll> globalTabScroll;
    TemplateRef upgradeScreenPrefab;
    Ref<CanvasGroup> buttonsCanvasGroup;
    /// The global upgrade panel, faded in and out.
    Ref<CanvasGroup> canvasGroup;
    Ref<UpgradeButton> builderSpeedButton;
    Ref<BuilderUpgradeButton> builderButton;
    /// Shuts the global upgrade panel.
    Ref<Button> closeGlobalButton;
    Ref<BuyAmountToggle> globalAmountToggle;
    bool isFocusing = false;
    /// Whether tapping an area may focus it.
    bool canFocus = true;

    int areaIndex() const { return areaIndex_; }
    const std::vector<Ref<UpgradeButton>>& globalUpgradeButtons() const { return globalButtons; }
    const std::vector<Ref<FacilityUpgrades_Screen>>& FacilityScreens() const {
        return facilityUpgrades_Screens;
    }
    /// The screen of a facility; null when it has none.
    FacilityUpgrades_Screen* ScreenOf(const Facility& facility) const;

    void ToggleGlobalUpgrades(bool shown);
    void SetButtons() {}
    void ToggleCanFocus(bool allowed) { canFocus = allowed; }
    void Focus(int index, bool centerCam, bool unlocked);
    void UpdateAllUpgradeButtons() override;
    void MarkButtonsStale() override;
    void HideButtons();
    void ShowButtons();
    void ShowGlobalUpgrades();
    void HideGlobalUpgrades();
    bool GlobalUpgradesShown() const;
    void ShowBuilderUpgrades();
    void HideBuilderUpgrades();
    /// Locked, no area's list follows the finger or the wheel; the game can still turn its pages.
    void LockUpgradeScroll(bool locked);
    /// Builds one page list per area with one screen per upgradable facility in it, and their tabs,
    /// once.
    void InitializeUpgradeTabsAndScreens(const std::vector<Ref<AreaManager>>& areas);
    /// The areas the lists were built for, in the game's order.
    const std::vector<Ref<AreaManager>>& Areas() const { return areas_; }
    const std::vector<Ref<TabScroll>>& TabScrolls() const { return tabScrollList; }

    /// Selects the tab of the facility's area and turns its list to the facility's page.
    void OpenFacilityScreen(const Facility& facility);
    /// The levels one tap buys, for every list.
    void SetBuyAmount(UpgradeAmount amount);
    UpgradeAmount BuyAmount() const { return buyAmount; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void VisitFields(FieldVisitor& v) override;

private:
    std::vector<Ref<AreaManager>> areas_;
    std::vector<Ref<TabScroll>> tabScrollList;
    std::vector<Ref<FacilityUpgrades_Screen>> facilityUpgrades_Screens;
    std::vector<Ref<UpgradeButton>> globalButtons;
    std::vector<Ref<AddNewSpotButton>> spotButtons;
    int areaIndex_ = 0;
    bool screensBuilt = false;
    /// Money changed since the last refresh; the buttons redraw once at the end of the frame.
    bool buttonsStale = false;
    UpgradeAmount buyAmount = UpgradeAmount::One;
    Subscription closeGlobalClicked;
};

}  // namespace nw
