#pragma once

#include "OneCycle_WorkSpot.h"

namespace nw {

/// The spot of a builder facility: a one-cycle spot whose worker carries blocks to a pyramid.
class BuilderSpot : public OneCycle_WorkSpot {
    NW_COMPONENT(BuilderSpot)
};

}  // namespace nw
