#pragma once

#include "platform/Component.h"

namespace nw {

class Facility;

// A facility's upgrade views as the facility sees them. The views themselves read much of the
// facility, so they live above it and derive from these.

/// A facility's upgrade screen; FacilityUpgrades_Screen is the one kind.
class SpotUnlockScreen : public Component {
public:
    /// Shows the button of the spot after the one just bought.
    virtual void ActiveNextButton() = 0;
    /// The screen's place among its area's screens: its page in the area's list.
    virtual int Index() const = 0;
};

/// The in-world button that sells a facility's next spot; AddNewSpotButton is the one kind.
class SpotPurchaseButton : public Component {
public:
    /// Points the button at the facility's next spot, or hides it when every spot is bought.
    virtual void Setup(Facility& facility) = 0;
};

}  // namespace nw
