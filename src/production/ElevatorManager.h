#pragma once

#include "platform/Component.h"

namespace nw {

/// Runs the elevator's departures.
class ElevatorManager : public Component {
    NW_COMPONENT(ElevatorManager)
};

}  // namespace nw
