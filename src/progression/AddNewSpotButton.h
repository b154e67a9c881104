#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace nw {

class Facility;

/// The in-world button that buys a facility's next spot.
class AddNewSpotButton : public Component {
    NW_COMPONENT(AddNewSpotButton)
public:
    /// The facility hands over a handle to itself: this layer sits below the facilities.
    void Setup(Ref<const Facility> facility);

    Ref<const Facility> preparedFor;
    int setups = 0;
};

}  // namespace nw
