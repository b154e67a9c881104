#include "OneCycle_WorkSpot.h"

#include <cmath>

#include "platform/Animator.h"

namespace nw {

void OneCycle_WorkSpot::UpdateAnimationMultiplier() {
    Animator* animator = anim.Get();
    if (animator == nullptr) return;
    // A spot that cannot work (no facility, no speed) has an endless cycle: the clip stands still.
    const float cycle = WorkTime();
    animator->SetFloat("Speed_Multiplier", std::isfinite(cycle) && cycle > 0.0f ? 1.0f / cycle : 0.0f);
}

}  // namespace nw
