#pragma once

namespace nw {

class TabScroll;

/// The area tab bar as the layers below the interface shell see it; TabManager is the one kind.
/// Every call does nothing while the bar has no tabs.
class TabBar {
public:
    /// The running game's tab bar; null when its scene has none.
    static TabBar* Current();

    /// Adds a tab whose page list is `scroll` (an area tab, or the global upgrades' tab).
    virtual void CreateNewTab(TabScroll& scroll, bool isGlobal) = 0;
    /// Selects the tab of area `index` and focuses that area, centring the camera when asked.
    virtual void SelectTab(int index, bool centerCam) = 0;
    /// Scrolls the current tab's list to the page of facility screen `index`.
    virtual void SnapToSection(int index) = 0;
    /// The area `index` was bought: its tab opens.
    virtual void UnlockTab(int index) = 0;
    /// Raises or lowers the page list under the tab row.
    virtual void ShowHideContent(bool shown) = 0;

protected:
    ~TabBar() = default;
};

}  // namespace nw
