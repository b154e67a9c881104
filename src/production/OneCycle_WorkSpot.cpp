#include "OneCycle_WorkSpot.h"

#include "platform/Animator.h"

namespace nw {

void OneCycle_WorkSpot::UpdateAnimationMultiplier() {
    if (Animator* animator = anim.Get()) animator->SetFloat("Speed_Multiplier", 1.0f / WorkTime());
}

}  // namespace nw
