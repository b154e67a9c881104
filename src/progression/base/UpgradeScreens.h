#pragma once

namespace nw {

/// What a purchase needs of the upgrade interface; UpgradesManager is the one kind.
class UpgradeScreens {
public:
    /// The running game's upgrade interface; null when its scene has none.
    static UpgradeScreens* Current();

    /// Redraws every upgrade button: prices, levels and what can be afforded.
    virtual void UpdateAllUpgradeButtons() = 0;
    /// Has every upgrade button redrawn once, at the end of this frame: money changes many times in a
    /// frame (and thousands of times in a fast-forward), a purchase once.
    virtual void MarkButtonsStale() = 0;

protected:
    ~UpgradeScreens() = default;
};

}  // namespace nw
