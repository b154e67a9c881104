#pragma once

#include "base/FacilityUpgradeViews.h"

namespace nw {

/// The upgrade screen of one facility.
class FacilityUpgrades_Screen : public SpotUnlockScreen {
    NW_COMPONENT(FacilityUpgrades_Screen)
public:
    /// Shows the button of the spot that was just bought.
    void ActiveNextButton() override { ++nextButtons; }
    int nextButtons = 0;
};

}  // namespace nw
