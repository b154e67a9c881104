#pragma once

#include "Worker.h"

namespace nw {

/// A worker whose one-second work clip lasts one cycle of its home spot; walking keeps the spot's
/// walking pace.
class OneCycle_Worker : public Worker {
    NW_COMPONENT(OneCycle_Worker)
public:
    void AnimationSpeedUpdate() override;
};

}  // namespace nw
