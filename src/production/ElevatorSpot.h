#pragma once

#include "WorkSpot.h"

namespace nw {

/// A seat of an elevator car: handed out at the front of the car's queue, freed when the car empties.
class ElevatorSpot : public WorkSpot {
    NW_COMPONENT(ElevatorSpot)
};

}  // namespace nw
