#pragma once

#include "platform/Component.h"

namespace nw {

/// The upgrade screen of one facility.
class FacilityUpgrades_Screen : public Component {
    NW_COMPONENT(FacilityUpgrades_Screen)
public:
    /// Shows the button of the spot that was just bought.
    void ActiveNextButton() { ++nextButtons; }
    int nextButtons = 0;
};

}  // namespace nw
