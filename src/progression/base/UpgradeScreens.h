#pragma once

namespace nw {

/// What a purchase needs of the upgrade interface; UpgradesManager is the one kind.
class UpgradeScreens {
public:
    /// The running game's upgrade interface; null when its scene has none.
    static UpgradeScreens* Current();

    /// Redraws every upgrade button: prices, levels and what can be afforded.
    virtual void UpdateAllUpgradeButtons() = 0;

protected:
    ~UpgradeScreens() = default;
};

}  // namespace nw
