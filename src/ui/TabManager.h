#pragma once

#include <string>
#include <vector>

#include "base/TabBar.h"
#include "core/base/Singleton.h"
#include "platform/Event.h"
#include "platform/FieldVisitor.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/TemplateRef.h"

namespace nw {

class CanvasGroup;
class Image;
class RectTransform;
class ScrollSnap;
class Tab;

/// The tab bar at the bottom of the screen: one tab per area and perhaps one for the global upgrades.
/// Selecting an area's tab focuses the area and shows its list of facility screens; tapping the
/// selected tab slides the bar down until only the tab row shows, any tab slides it back up.
class TabManager : public Singleton<TabManager>, public TabBar {
    NW_COMPONENT(TabManager)
public:
    Ref<RectTransform> tabParent;
    TemplateRef tabPrefab;
    Ref<Image> bgColor;
    Color greenColor;
    std::string lockSprite = "padlock";
    std::string pyramidSprite = "pyramid";
    /// The bar, slid down and up.
    Ref<RectTransform> container;
    Color mediumSurfaceColor;
    Color mediumUndergroundColor;
    Color darkColorSurface;
    Color greenTabColor;
    Color orangeTabColor;
    Ref<CanvasGroup> surfaceUpgradesGroup;
    Ref<CanvasGroup> undergroundUpgradesGroup;
    /// How far the bar slides down when hidden: the height of the list, so the tab row stays in view.
    float hiddenOffset = 587.0f;
    /// Width of a tab plus the gap to the next; the first sits where its template puts it.
    float tabStride = 92.0f;
    bool tabsUp = true;
    bool isTabSelectionActive = true;
    int number = 0;

    Tab* currentTab() const;
    const std::vector<Ref<Tab>>& tabs() const { return tabs_; }
    ScrollSnap* currentScrollSnap() const;
    bool IsAnimatingTabs() const { return isAnimatingTabs; }
    bool IsUnderground() const { return isUngerground; }

    void CreateNewTab(TabScroll& scroll, bool isGlobal) override;
    void SelectTab(Tab& tab);
    void SelectTab(int index, bool centerCam) override;
    void UnlockTab(int index) override;
    void HideTabs();
    void ShowTabs();
    void ChangeColorThemeSurface();
    void ChangeColorThemeUnderground();
    void ChangeTabsBGColor();
    void SetTabColors();
    void SnapToSection(int index) override;
    void ChangeSection();
    void ToggleTabSelection(Tab& tab, bool canSelect);
    void ShowHideContent(bool shown) override;
    /// Set by the floor switch before a page change it causes itself, which then focuses nothing.
    void MarkSwitchClick() { swithClick = true; }

    void VisitFields(FieldVisitor& v) override;
    void LateUpdate() override;

private:
    /// Shows the current tab's list, hides the others, and follows its page changes.
    void ShowCurrentList();
    /// The shared part of both selections once the focus is done.
    void FinishSelection(Tab& tab);
    void RefreshCurrentScreens();
    void SlideTo(float height, bool upAtEnd);
    Color TabColor(int place) const;

    bool isAnimatingTabs = false;
    Ref<Tab> currentTab_;
    Ref<ScrollSnap> currentScrollSnap_;
    int scrollChildCount = 0;
    bool isUngerground = false;
    bool swithClick = false;
    std::vector<Ref<Tab>> tabs_;
    Subscription pageChanged;
};

}  // namespace nw
