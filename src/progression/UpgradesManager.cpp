/*
 * Builds the upgrade buttons and screens from templates and keeps them in step with the game.
 * Start makes the global buttons, and InitializeUpgradeTabsAndScreens makes a page list per area
 * with a screen per facility; both store references that the refresh, lookup and buy amount
 * methods then walk. MarkButtonsStale only sets a flag that LateUpdate turns into one refresh,
 * while UpdateAllUpgradeButtons refreshes at once. The global panel is shown and hidden through
 * its canvas group, whose blocksRaycasts doubles as the record of whether it is open.
 */
#include "UpgradesManager.h"

#include <algorithm>

#include "AddNewSpotButton.h"
#include "BuilderUpgradeButton.h"
#include "ButtonGrid.h"
#include "BuyAmountToggle.h"
#include "FacilityUpgrades_Screen.h"
#include "Popup.h"
#include "areas/AreaManager.h"
#include "base/ExcludedFromUpgrades.h"
#include "base/GlobalUpgrade.h"
#include "base/UpgradeButton.h"
#include "base/UpgradeHost.h"
#include "core/base/ConsumableManager.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/SceneLoader.h"
#include "platform/ScrollSnap.h"
#include "platform/Tweens.h"
#include "production/Facility.h"
#include "ui/base/TabBar.h"
#include "ui/base/TabScroll.h"

namespace nw {

void UpgradesManager::VisitFields(FieldVisitor& v) {
    v("globalUpgradeParent", globalUpgradeParent);
    v("upgrabeButtonPrefab", upgrabeButtonPrefab);
    v("tabScrollParent", tabScrollParent);
    v("tabScrollPrefab", tabScrollPrefab);
    v("globalTabScroll", globalTabScroll);
    v("upgradeScreenPrefab", upgradeScreenPrefab);
    v("buttonsCanvasGroup", buttonsCanvasGroup);
    v("canvasGroup", canvasGroup);
    v("builderSpeedButton", builderSpeedButton);
    v("builderButton", builderButton);
    v("closeGlobalButton", closeGlobalButton);
    v("globalAmountToggle", globalAmountToggle);
    v("canFocus", canFocus);
}

void UpgradesManager::Awake() {
    // The subscription is stored in a member so that it lasts beyond this call.
    if (Button* close = closeGlobalButton.Get())
        closeGlobalClicked = close->onClick.Subscribe(*this, [this] { HideGlobalUpgrades(); });
}

void UpgradesManager::Start() {
    // Set before the early return below, so the toggle shows the right amount even in a scene
    // without global upgrades.
    if (BuyAmountToggle* toggle = globalAmountToggle.Get()) toggle->ShowAmount(buyAmount);
    globalButtons.clear();
    const UpgradeHost* host = UpgradeHost::Current();
    const GlobalUpgrade* global = host != nullptr ? host->GlobalUpgrades() : nullptr;
    RectTransform* parent = globalUpgradeParent.Get();
    if (global == nullptr || parent == nullptr || upgrabeButtonPrefab.IsEmpty()) return;
    for (const Ref<Upgradable>& upgradable : global->globalUpgradesArray) {
        if (!upgradable) continue;
        GameObject* made =
            SceneLoader::Instantiate(GetEngine(), upgrabeButtonPrefab.name, &parent->GetTransform());
        UpgradeButton* button = made != nullptr ? made->GetComponent<UpgradeButton>() : nullptr;
        // The next copy would come from the same template, so the loop gives up after one warning
        // and removes the useless object.
        if (button == nullptr) {
            if (made != nullptr) GetEngine().Destroy(*made);
            Debug::LogWarning("Template '" + upgrabeButtonPrefab.name + "' makes no UpgradeButton.");
            return;
        }
        const ButtonGrid* grid = parent->GetGameObject().GetComponent<ButtonGrid>();
        // The cell number is the count of buttons made so far, so empty entries in the array leave
        // no gap: with the second of three empty, the others take cells 0 and 1.
        if (RectTransform* cell = made->GetComponent<RectTransform>(); cell != nullptr && grid != nullptr)
            grid->Place(*cell, static_cast<int>(globalButtons.size()));
        // The amount goes in before Setup, so the button already has it when it is given its
        // upgradable.
        button->SetBuyAmount(buyAmount);
        button->Setup(*upgradable);
        globalButtons.emplace_back(button);
    }
}

// Popup::Update marks the frame whose key press it used, so this check has to come after the
// popups' updates; otherwise one press could close both a popup and the panel.
void UpgradesManager::LateUpdate() {
    // A popup over the panel takes the back key first; the tab bar hears it too.
    if (GetEngine().System<Input>().GetKeyDown(Key::Escape) && !Popup::BackKeyTaken(GetEngine()) &&
        GlobalUpgradesShown()) {
        HideGlobalUpgrades();
    }
    // However many times the buttons were marked during the frame, they are redrawn once here.
    if (buttonsStale) UpdateAllUpgradeButtons();
}

// A null result is normal: excluded facilities get no screen, and no facility has one before the
// screens are built.
FacilityUpgrades_Screen* UpgradesManager::ScreenOf(const Facility& facility) const {
    for (const Ref<FacilityUpgrades_Screen>& screen : facilityUpgrades_Screens) {
        if (screen && screen->ShownFacility() == &facility) return screen.Get();
    }
    return nullptr;
}

// Switches the object that holds the global buttons; the panel's fade and its open state are left
// alone.
void UpgradesManager::ToggleGlobalUpgrades(bool shown) {
    if (RectTransform* parent = globalUpgradeParent.Get()) parent->GetGameObject().SetActive(shown);
}

void UpgradesManager::Focus(int index, bool centerCam, bool unlocked) {
    isFocusing = true;
    if (UpgradeHost* host = UpgradeHost::Current()) host->FocusArea(index, centerCam);
    // Recorded even when there is no host to move the view.
    areaIndex_ = index;
    // Refreshes at once instead of marking the buttons stale, so they are current when Focus
    // returns.
    if (unlocked) UpdateAllUpgradeButtons();
}

void UpgradesManager::MarkButtonsStale() {
    buttonsStale = true;
}

void UpgradesManager::UpdateAllUpgradeButtons() {
    // Cleared before the work, so a mark made while the buttons refresh is kept for the next
    // LateUpdate.
    buttonsStale = false;
    for (const Ref<UpgradeButton>& button : globalButtons) {
        if (button) button->UpdateUpgradeText();
    }
    for (const Ref<FacilityUpgrades_Screen>& screen : facilityUpgrades_Screens) {
        FacilityUpgrades_Screen* shown = screen.Get();
        if (shown == nullptr) continue;
        // Buttons on a hidden screen are skipped to save work, but the badge is refreshed either
        // way, since it sits over the facility and not on the screen.
        if (shown->GetGameObject().ActiveInHierarchy()) shown->UpdateButtons();
        shown->RefreshBadge();
    }
    for (const Ref<AddNewSpotButton>& button : spotButtons) {
        if (button && button->GetGameObject().ActiveInHierarchy()) button->CheckButtons();
    }
}

// All three values go together: with alpha alone at zero, the invisible buttons would still catch
// taps. The objects stay active.
void UpgradesManager::HideButtons() {
    if (CanvasGroup* group = buttonsCanvasGroup.Get()) {
        group->alpha = 0.0f;
        group->interactable = false;
        group->blocksRaycasts = false;
    }
}

void UpgradesManager::ShowButtons() {
    if (CanvasGroup* group = buttonsCanvasGroup.Get()) {
        group->alpha = 1.0f;
        group->interactable = true;
        group->blocksRaycasts = true;
    }
}

void UpgradesManager::ShowGlobalUpgrades() {
    CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) return;
    Tweens& tweens = GetEngine().System<Tweens>();
    // A fade still running from the last close would pull alpha the other way.
    tweens.KillTweensOf(group);
    // Unscaled: the panel opens while a tutorial step holds the game's time still.
    tweens.DOFade(*group, 1.0f, 0.4f).SetEase(Ease::OutBack).SetUpdate(true);
    // Input is switched on without waiting for the fade, so GlobalUpgradesShown is true from this
    // call on.
    group->blocksRaycasts = true;
    group->interactable = true;
}

void UpgradesManager::HideGlobalUpgrades() {
    CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) return;
    Tweens& tweens = GetEngine().System<Tweens>();
    tweens.KillTweensOf(group);
    tweens.DOFade(*group, 0.0f, 0.4f).SetEase(Ease::OutBack).SetUpdate(true);
    // Taps stop reaching the panel now, while it takes another 0.4 seconds to fade from view.
    group->blocksRaycasts = false;
    group->interactable = false;
}

// Reads blocksRaycasts and not alpha, because alpha lags behind during a fade: a panel that is
// fading out already counts as closed.
bool UpgradesManager::GlobalUpgradesShown() const {
    const CanvasGroup* group = canvasGroup.Get();
    return group != nullptr && group->blocksRaycasts;
}

// Only the speed button is switched on; the floating builder button just has its position set
// again.
void UpgradesManager::ShowBuilderUpgrades() {
    if (UpgradeButton* button = builderSpeedButton.Get()) button->GetGameObject().SetActive(true);
    if (BuilderUpgradeButton* floating = builderButton.Get()) floating->SetPosition();
}

void UpgradesManager::HideBuilderUpgrades() {
    if (UpgradeButton* button = builderSpeedButton.Get()) button->GetGameObject().SetActive(false);
}

void UpgradesManager::LockUpgradeScroll(bool locked) {
    for (const Ref<TabScroll>& scroll : tabScrollList) {
        // An empty reference, or a list without a ScrollSnap, is passed over.
        if (ScrollSnap* list = scroll ? scroll->scrollSnap.Get() : nullptr) list->SetEnabled(!locked);
    }
}

// Runs its work a single time; a later call is ignored even if it brings other areas. The areas
// are kept because OpenFacilityScreen searches them to find which one holds a facility.
void UpgradesManager::InitializeUpgradeTabsAndScreens(const std::vector<Ref<AreaManager>>& areas) {
    if (screensBuilt) return;
    screensBuilt = true;
    areas_ = areas;
    RectTransform* parent = tabScrollParent.Get();
    TabBar* bar = TabBar::Current();
    for (std::size_t a = 0; a < areas.size(); ++a) {
        const AreaManager* manager = areas[a].Get();
        const Area* area = manager != nullptr ? manager->area.Get() : nullptr;
        if (area == nullptr) continue;
        for (const Ref<Facility>& facility : area->facilities) {
            if (!facility) continue;
            // Collected before the template checks below, so these buttons are refreshed even in a
            // scene that has no tab lists. The cast gives null for a missing button or one of
            // another class.
            if (auto* button = dynamic_cast<AddNewSpotButton*>(facility->GetAddNewSpotButton()))
                spotButtons.emplace_back(button);
        }
        if (parent == nullptr || tabScrollPrefab.IsEmpty()) continue;
        GameObject* made =
            SceneLoader::Instantiate(GetEngine(), tabScrollPrefab.name, &parent->GetTransform());
        TabScroll* scroll = made != nullptr ? made->GetComponent<TabScroll>() : nullptr;
        if (scroll == nullptr) {
            if (made != nullptr) GetEngine().Destroy(*made);
            Debug::LogWarning("Template '" + tabScrollPrefab.name + "' makes no TabScroll.");
            // Makes the test above skip list building for the remaining areas, while the loop goes
            // on collecting their spot buttons.
            parent = nullptr;
            continue;
        }
        // The first area's list is named "Area0Screens".
        made->name = "Area" + std::to_string(a) + "Screens";
        tabScrollList.emplace_back(scroll);
        RectTransform* pages = scroll->content.Get();
        // A list without a content rectangle takes the pages directly under its own object.
        Transform& pageParent = pages != nullptr ? pages->GetTransform() : made->GetTransform();
        // The area's screens are its list's pages, in facility order.
        int counter = 0;
        for (const Ref<Facility>& ref : area->facilities) {
            Facility* facility = ref.Get();
            if (facility == nullptr || IsExcludedFromUpgrades(EnumName(facility->facilityType))) continue;
            if (upgradeScreenPrefab.IsEmpty()) break;
            GameObject* page = SceneLoader::Instantiate(GetEngine(), upgradeScreenPrefab.name, &pageParent);
            FacilityUpgrades_Screen* screen =
                page != nullptr ? page->GetComponent<FacilityUpgrades_Screen>() : nullptr;
            if (screen == nullptr) {
                if (page != nullptr) GetEngine().Destroy(*page);
                Debug::LogWarning("Template '" + upgradeScreenPrefab.name +
                                  "' makes no FacilityUpgrades_Screen.");
                // Ends the pages of this area only; the list still gets its tab, with whatever
                // screens were made before.
                break;
            }
            // Counts pages made, not facilities: if the second of three facilities is excluded,
            // the first and third get 0 and 1. SnapToSection is later given this number.
            screen->index = counter++;
            screen->Setup(*facility);
            // Screens made after the player changed the amount start with the current one, since
            // SetBuyAmount reaches only those that exist when it is called.
            screen->SetBuyAmount(buyAmount);
            screen->Open();
            facilityUpgrades_Screens.emplace_back(screen);
        }
        // Has to wait until the pages are in, as it turns to the first of them.
        if (ScrollSnap* list = scroll->scrollSnap.Get()) list->GoToScreenImmediate(0);
        // Its tab comes once the screens are in: the bar hides every list but the first, and
        // screens made under a hidden list would wait for their first showing to wake.
        if (bar != nullptr) bar->CreateNewTab(*scroll, false);
    }
    // Added after the loop, so the areas' tabs come first.
    if (TabScroll* global = globalTabScroll.Get(); global != nullptr && bar != nullptr)
        bar->CreateNewTab(*global, true);
}

// Does nothing for a facility without a screen or in a scene without a tab bar. The screen knows
// only its page number, so the area is found by searching for the facility itself.
void UpgradesManager::OpenFacilityScreen(const Facility& facility) {
    const FacilityUpgrades_Screen* target = ScreenOf(facility);
    TabBar* bar = TabBar::Current();
    if (target == nullptr || bar == nullptr) return;
    for (std::size_t a = 0; a < areas_.size(); ++a) {
        const Area* area = areas_[a] ? areas_[a]->area.Get() : nullptr;
        if (area == nullptr) continue;
        const bool holds = std::any_of(area->facilities.begin(), area->facilities.end(),
                                       [&facility](const Ref<Facility>& f) { return f.Get() == &facility; });
        if (!holds) continue;
        if (GlobalUpgradesShown()) HideGlobalUpgrades();
        bar->SelectTab(static_cast<int>(a), false);
        // The page number counts within one area's list, so that area's tab has to be selected
        // first.
        bar->SnapToSection(target->index);
        return;
    }
}

// Stores the amount first, for buttons and screens made later, then passes it to those that exist
// and to the toggle.
void UpgradesManager::SetBuyAmount(UpgradeAmount amount) {
    buyAmount = amount;
    for (const Ref<UpgradeButton>& button : globalButtons) {
        if (button) button->SetBuyAmount(amount);
    }
    for (const Ref<FacilityUpgrades_Screen>& screen : facilityUpgrades_Screens) {
        if (screen) screen->SetBuyAmount(amount);
    }
    if (BuyAmountToggle* toggle = globalAmountToggle.Get()) toggle->ShowAmount(amount);
}

}  // namespace nw
