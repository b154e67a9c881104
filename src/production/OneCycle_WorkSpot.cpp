#include "OneCycle_WorkSpot.h"

#include "platform/Animator.h"

namespace nw {

void OneCycle_WorkSpot::UpdateAnimationMultiplier() {
    const float workTime = WorkTime();
    // A spot without a work time has no cycle to fit; the clip keeps its own pace.
    if (Animator* animator = anim.Get(); animator != nullptr && workTime > 0.0f)
        animator->SetFloat("Speed_Multiplier", 1.0f / workTime);
}

}  // namespace nw
