#pragma once

#include "base/FacilityUpgradeViews.h"
#include "platform/Ref.h"

namespace nw {

/// The in-world button that buys a facility's next spot.
class AddNewSpotButton : public SpotPurchaseButton {
    NW_COMPONENT(AddNewSpotButton)
public:
    void Setup(Facility& facility) override;

    Ref<const Facility> preparedFor;
    int setups = 0;
};

}  // namespace nw
