#pragma once

#include "WorkSpot.h"

namespace nw {

/// A spot whose work clip is one second long: the clip is played at one cycle per work time, so the
/// animation ends exactly when the work does.
class OneCycle_WorkSpot : public WorkSpot {
    NW_COMPONENT(OneCycle_WorkSpot)
public:
    void UpdateAnimationMultiplier() override;
};

}  // namespace nw
