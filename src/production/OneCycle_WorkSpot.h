#pragma once

#include "WorkSpot.h"

namespace nw {

/// A spot whose one-second work clip is stretched to last exactly one work cycle.
class OneCycle_WorkSpot : public WorkSpot {
    NW_COMPONENT(OneCycle_WorkSpot)
public:
    void UpdateAnimationMultiplier() override;
};

}  // namespace nw
