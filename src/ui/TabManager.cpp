/*
 * Builds the tab bar, keeps one tab current, and ties that tab to the focused area, the visible
 * list and the purchase popup. Both SelectTab overloads raise the bar if needed, set the focus
 * their own way and end in FinishSelection, which updates the shared view. ShowCurrentList decides
 * which list is active from currentTab_, tabsUp and isAnimatingTabs, so it is called again after a
 * change to any of them that affects the list. Page changes of the current list come back through
 * ChangeSection, which focuses the matching facility.
 */
#include "TabManager.h"

#include <algorithm>
#include <cstdlib>

#include "CanvasManager.h"
#include "Tab.h"
#include "areas/AreaManager.h"
#include "base/TabScroll.h"
#include "platform/CanvasGroup.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/SceneLoader.h"
#include "platform/ScrollSnap.h"
#include "platform/TextLabel.h"
#include "platform/Tweens.h"
#include "production/Facility.h"
#include "production/FacilityCollider.h"
#include "progression/FacilityUpgrades_Screen.h"
#include "progression/Popup.h"
#include "progression/UpgradesManager.h"
#include "progression/base/UpgradeHost.h"

namespace nw {

namespace {
constexpr float kSlideSeconds = 0.3f;

// Gives null for a negative index, one past the last area, or when there is no UpgradesManager, so
// callers test only the result. The sign is checked before the cast, which would turn -1 into a
// huge value.
AreaManager* AreaAt(int index) {
    const UpgradesManager* upgrades = UpgradesManager::Instance();
    if (upgrades == nullptr || index < 0 || static_cast<std::size_t>(index) >= upgrades->Areas().size())
        return nullptr;
    return upgrades->Areas()[static_cast<std::size_t>(index)].Get();
}

void ClosePurchasePopup() {
    if (CanvasManager* hud = CanvasManager::Instance()) hud->ClosePyramidPopup();
}
}  // namespace

void TabManager::VisitFields(FieldVisitor& v) {
    v("tabParent", tabParent);
    v("tabPrefab", tabPrefab);
    v("bgColor", bgColor);
    v("greenColor", greenColor);
    v("lockSprite", lockSprite);
    v("pyramidSprite", pyramidSprite);
    v("container", container);
    v("mediumSurfaceColor", mediumSurfaceColor);
    v("mediumUndergroundColor", mediumUndergroundColor);
    v("darkColorSurface", darkColorSurface);
    v("greenTabColor", greenTabColor);
    v("orangeTabColor", orangeTabColor);
    v("surfaceUpgradesGroup", surfaceUpgradesGroup);
    v("undergroundUpgradesGroup", undergroundUpgradesGroup);
    // The minimum of 0 keeps HideTabs moving the bar down, since it slides to minus this offset.
    v("hiddenOffset", hiddenOffset, {.min = 0.0f, .max = 10000.0f});
    v("tabStride", tabStride, {.min = 0.0f, .max = 10000.0f});
    v("tabsUp", tabsUp);
    v("isTabSelectionActive", isTabSelectionActive);
    v("number", number);
}

void TabManager::LateUpdate() {
    // A popup over the bar takes the back key first.
    if (GetEngine().System<Input>().GetKeyDown(Key::Escape) && !Popup::BackKeyTaken(GetEngine())) HideTabs();
}

Tab* TabManager::currentTab() const {
    return currentTab_.Get();
}

ScrollSnap* TabManager::currentScrollSnap() const {
    return currentScrollSnap_.Get();
}

void TabManager::CreateNewTab(TabScroll& scroll, bool isGlobal) {
    RectTransform* parent = tabParent.Get();
    if (parent == nullptr || tabPrefab.IsEmpty()) {
        Debug::LogWarning("The tab bar has no tab parent or tab template; no tab is made.");
        return;
    }
    GameObject* made = SceneLoader::Instantiate(GetEngine(), tabPrefab.name, &parent->GetTransform());
    Tab* tab = made != nullptr ? made->GetComponent<Tab>() : nullptr;
    if (tab == nullptr) {
        // The object was already instantiated under the bar, so it is destroyed here or it would
        // stay there without a Tab.
        if (made != nullptr) GetEngine().Destroy(*made);
        Debug::LogWarning("Template '" + tabPrefab.name + "' makes no Tab.");
        return;
    }
    tab->AssignTabScroll(scroll);
    tab->isGlobal = isGlobal;
    tabs_.emplace_back(tab);
    // The place in tabs_ doubles as the area index for GetUnlock, Setup and Focus, so area tabs
    // must be created in area order.
    const int i = static_cast<int>(tabs_.size()) - 1;
    made->name = isGlobal ? "GlobalTab" : "Tab" + std::to_string(i);
    if (RectTransform* rect = made->GetComponent<RectTransform>())
        rect->anchoredPosition.x += tabStride * static_cast<float>(i);
    const UpgradeHost* host = UpgradeHost::Current();
    const bool unlocked = isGlobal || (host != nullptr && host->GetUnlock(i));
    tab->Setup(i, *this, unlocked);
    if (TextLabel* label = tab->numberText.Get(); label != nullptr && isGlobal)
        label->text = std::string(1, '+');
    SetTabColors();
    // The first tab made becomes current and shows its list; the list of a later one is switched
    // off until its tab is selected.
    if (!currentTab_) {
        currentTab_ = Ref<Tab>(tab);
        ShowCurrentList();
        ChangeTabsBGColor();
    } else if (ScrollSnap* list = scroll.scrollSnap.Get()) {
        list->GetGameObject().SetActive(false);
    }
}

// The way in for taps and for reselection after a floor switch. The global tab clears the focus on
// areas; an area's tab clears the focus on facilities and then focuses its area.
void TabManager::SelectTab(Tab& tab) {
    if (!tabsUp) ShowTabs();
    UpgradesManager* upgrades = UpgradesManager::Instance();
    UpgradeHost* host = UpgradeHost::Current();
    if (tab.isGlobal) {
        if (host != nullptr) host->UnfocusAllAreas();
        ClosePurchasePopup();
    } else {
        if (host != nullptr) host->UnfocusAllFacilities();
        if (upgrades != nullptr) upgrades->Focus(tab.index, true, true);
    }
    FinishSelection(tab);
}

// Selects by place and, unlike the overload above, leaves facilities focused; a caller that wants
// them cleared does so first, as SwitchToUnderground does.
void TabManager::SelectTab(int index, bool centerCam) {
    if (tabs_.empty()) return;
    // Clamps to the tabs there are: with 5 tabs, -3 gives place 0 and 9 gives place 4. The lower
    // bound comes first because a negative value cast to size_t would land on the last tab.
    const std::size_t place = std::min(static_cast<std::size_t>(std::max(index, 0)), tabs_.size() - 1);
    Tab* tab = tabs_[place].Get();
    if (tab == nullptr) return;
    if (!tabsUp) ShowTabs();
    UpgradesManager* upgrades = UpgradesManager::Instance();
    // A facility focused from the world leaves the global tab: its panel goes with it.
    if (const Tab* current = currentTab_.Get();
        upgrades != nullptr && current != nullptr && current->isGlobal)
        upgrades->HideGlobalUpgrades();
    if (upgrades != nullptr) upgrades->Focus(index, centerCam, true);
    FinishSelection(*tab);
}

// currentTab_ must be set before the three calls after it, as they all read it. The chosen tab is
// unselected with the rest and then selected, which ends its shrinking tween at once. A locked tab
// opens its area's purchase popup in place of the list, and an unlocked one closes any popup left
// from the tab before.
void TabManager::FinishSelection(Tab& tab) {
    for (const Ref<Tab>& other : tabs_) {
        if (other) other->Unselect();
    }
    tab.Select();
    currentTab_ = Ref<Tab>(&tab);
    ShowCurrentList();
    RefreshCurrentScreens();
    ChangeTabsBGColor();
    if (tab.unlocked) {
        ClosePurchasePopup();
    } else if (AreaManager* area = AreaAt(tab.index)) {
        if (CanvasManager* hud = CanvasManager::Instance()) hud->ActivatePyramidPopup(*area);
    }
    if (UpgradesManager* upgrades = UpgradesManager::Instance()) upgrades->SetButtons();
}

void TabManager::ShowCurrentList() {
    const Tab* current = currentTab_.Get();
    ScrollSnap* shown = nullptr;
    for (const Ref<Tab>& tab : tabs_) {
        const TabScroll* scroll = tab ? tab->tabScroll() : nullptr;
        ScrollSnap* list = scroll != nullptr ? scroll->scrollSnap.Get() : nullptr;
        if (list == nullptr) continue;
        const bool isCurrent = tab.Get() == current;
        // A list under a lowered bar is out of sight: parked, its buttons cost nothing to keep fresh.
        // A locked area's list stays parked too: its purchase popup stands there, and its spots are
        // not for sale before the area is.
        const bool forSale = tab->unlocked || tab->isGlobal;
        list->GetGameObject().SetActive(isCurrent && forSale && (tabsUp || isAnimatingTabs));
        if (isCurrent) shown = list;
    }
    // Subscribes only when the current list has changed, so repeated calls keep the one handler.
    // Assigning pageChanged replaces the subscription to the previous list, and a tab without a
    // list leaves an empty one. A parked list still counts as current, so SnapToSection can reach
    // it.
    if (shown != currentScrollSnap_.Get()) {
        currentScrollSnap_ = Ref<ScrollSnap>(shown);
        pageChanged = shown != nullptr ? shown->OnSelectionPageChangedEvent.Subscribe(
                                             *this, [this](int /*page*/) { ChangeSection(); })
                                       : Subscription{};
    }
}

void TabManager::RefreshCurrentScreens() {
    const Tab* current = currentTab_.Get();
    const TabScroll* scroll = current != nullptr ? current->tabScroll() : nullptr;
    const RectTransform* pages = scroll != nullptr ? scroll->content.Get() : nullptr;
    if (pages == nullptr) return;
    // Spots bought or unlocked since the list was last shown get their buttons.
    for (const Transform* child : pages->GetTransform().Children()) {
        if (auto* screen = child->GetGameObject().GetComponent<FacilityUpgrades_Screen>()) screen->Open();
    }
}

void TabManager::UnlockTab(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= tabs_.size() ||
        !tabs_[static_cast<std::size_t>(index)])
        return;
    tabs_[static_cast<std::size_t>(index)]->Unlock();
    // If the unlocked tab is the current one, its list was parked as not for sale and can appear
    // now. The selection itself does not change.
    ShowCurrentList();
    if (UpgradesManager* upgrades = UpgradesManager::Instance()) upgrades->Focus(index, true, true);
}

void TabManager::ShowHideContent(bool shown) {
    if (shown) {
        ShowTabs();
    } else {
        HideTabs();
    }
}

void TabManager::HideTabs() {
    Tab* current = currentTab_.Get();
    // Does nothing while the bar moves or is already down, or while the global tab is current.
    // currentTab_ is kept even though each tab is scaled back, so the bar can return to the same
    // tab.
    if (!tabsUp || isAnimatingTabs || current == nullptr || current->isGlobal) return;
    if (!current->unlocked) ClosePurchasePopup();
    for (const Ref<Tab>& tab : tabs_) {
        if (tab) tab->Unselect();
    }
    if (UpgradeHost* host = UpgradeHost::Current()) {
        host->UnfocusAllAreas();
        // The tutorial's facility sub-steps are not played yet, so no step keeps a facility in focus.
        host->UnfocusAllFacilities();
    }
    SlideTo(-hiddenOffset, false);
}

void TabManager::ShowTabs() {
    if (isAnimatingTabs) return;
    // Set before the slide, so ShowCurrentList activates the list and it is visible on the way up.
    // HideTabs leaves the flag true until its slide ends, which keeps the list in view on the way
    // down.
    tabsUp = true;
    ShowCurrentList();
    RefreshCurrentScreens();
    SlideTo(0.0f, true);
}

void TabManager::SlideTo(float height, bool upAtEnd) {
    RectTransform* bar = container.Get();
    // Without a bar to move, the end state is taken at once and isAnimatingTabs is never raised.
    if (bar == nullptr) {
        tabsUp = upAtEnd;
        ShowCurrentList();
        return;
    }
    isAnimatingTabs = true;
    // The completion handler holds a Ref rather than a bare this, and returns if the manager is
    // gone by then.
    const Ref<TabManager> self(this);
    // Unscaled: the bar moves while a tutorial holds the game's time still.
    GetEngine()
        .System<Tweens>()
        .DOAnchorPos(*bar, Vector2(bar->anchoredPosition.x, height), kSlideSeconds)
        .SetUpdate(true)
        .SetLink(*this)
        .OnComplete([self, upAtEnd] {
            if (!self) return;
            self->isAnimatingTabs = false;
            self->tabsUp = upAtEnd;
            // Only a lowered bar needs this: the list is parked once out of sight, while ShowTabs
            // has already shown it.
            if (!upAtEnd) self->ShowCurrentList();
        });
}

// Place 0 takes the surface colour, place 1 green, and place 2 and beyond orange. The panel and
// the tabs both use this, so above ground the panel matches the current tab.
Color TabManager::TabColor(int place) const {
    if (place == 0) return mediumSurfaceColor;
    return place == 1 ? greenTabColor : orangeTabColor;
}

void TabManager::ChangeTabsBGColor() {
    Image* background = bgColor.Get();
    const Tab* current = currentTab_.Get();
    if (background == nullptr || current == nullptr) return;
    if (isUngerground) {
        background->color = mediumUndergroundColor;
        return;
    }
    const auto place =
        std::find_if(tabs_.begin(), tabs_.end(), [current](const Ref<Tab>& t) { return t.Get() == current; });
    background->color = TabColor(static_cast<int>(place - tabs_.begin()));
}

void TabManager::SetTabColors() {
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        if (Image* bg = tabs_[i] ? tabs_[i]->tabBG.Get() : nullptr) bg->color = TabColor(static_cast<int>(i));
    }
}

void TabManager::ChangeColorThemeSurface() {
    // The flag is set even when there is no tab yet, so that the first one created is painted for
    // the right floor.
    isUngerground = false;
    if (!currentTab_) return;
    ShowCurrentList();
    ChangeTabsBGColor();
    // Gives the tab that was tinted underground its own colour back.
    SetTabColors();
}

void TabManager::ChangeColorThemeUnderground() {
    isUngerground = true;
    Tab* current = currentTab_.Get();
    if (current == nullptr) return;
    ShowCurrentList();
    if (Image* background = bgColor.Get()) background->color = mediumUndergroundColor;
    // Only the current tab is tinted; the others keep their colours from SetTabColors.
    if (Image* bg = current->tabBG.Get()) bg->color = mediumUndergroundColor;
}

void TabManager::SnapToSection(int index) {
    if (!currentTab_) return;
    ShowCurrentList();
    ScrollSnap* list = currentScrollSnap_.Get();
    if (list == nullptr) return;
    // With scrollChildCount at its initial 0 the page equals the index: section 3 is page 3.
    // ChangeSection compares pages by the same formula, so the two must change together.
    const int page = std::abs(index - scrollChildCount);
    if (list->GetGameObject().ActiveInHierarchy()) {
        list->GoToScreen(page);
    } else {
        // A parked list jumps straight to the page, so it already stands there when it is next
        // shown.
        list->GoToScreenImmediate(page);
    }
}

void TabManager::ChangeSection() {
    // The mark from the floor switch is spent on a single page change; the one after it focuses a
    // facility again.
    if (swithClick) {
        swithClick = false;
        return;
    }
    const Tab* current = currentTab_.Get();
    const ScrollSnap* list = currentScrollSnap_.Get();
    const UpgradesManager* upgrades = UpgradesManager::Instance();
    const AreaManager* manager = current != nullptr ? AreaAt(current->index) : nullptr;
    const Area* area = manager != nullptr ? manager->area.Get() : nullptr;
    // An area is found only through a current tab, so current needs no null test of its own before
    // isGlobal is read.
    if (list == nullptr || upgrades == nullptr || area == nullptr || current->isGlobal) return;
    for (const Ref<Facility>& facility : area->facilities) {
        const FacilityUpgrades_Screen* screen = facility ? upgrades->ScreenOf(*facility) : nullptr;
        if (screen == nullptr || list->CurrentPage() != std::abs(screen->index - scrollChildCount)) continue;
        if (FacilityCollider* collider = facility->facilityCollider.Get()) collider->Focus(true, false);
    }
}

void TabManager::ToggleTabSelection(Tab& tab, bool canSelect) {
    // OnClick heeds this only during a tutorial, OnClickGlobal at any time.
    tab.canSelectTab = canSelect;
}

}  // namespace nw
