/*
 * Lets the base class set the pace, then overrides it while working with 1 / work time: a work
 * time of 4 seconds gives 0.25.
 */
#include "OneCycle_Worker.h"

#include "WorkSpot.h"
#include "platform/Animator.h"

namespace nw {

void OneCycle_Worker::AnimationSpeedUpdate() {
    Worker::AnimationSpeedUpdate();
    if (currentState != WorkerState::Working) return;
    Animator* animator = anim.Get();
    const WorkSpot* home = workSpot.Get();
    if (animator == nullptr || home == nullptr) return;
    const float workTime = home->WorkTime();
    if (workTime > 0.0f) animator->SetFloat("Speed_Multiplier", 1.0f / workTime);
}

}  // namespace nw
