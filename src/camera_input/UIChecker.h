#pragma once

#include "core/base/Singleton.h"

namespace nw {

/// Whether the pointer is over an interface element; world taps made there do nothing. The first touch
/// decides while one is down (or lifting this frame); without touches the mouse decides while its
/// button is down or coming up; otherwise the last answer holds. The answer is worked out when asked,
/// so tap handlers that run before this frame's updates already see this frame's touches.
class UIChecker : public Singleton<UIChecker> {
    NW_COMPONENT(UIChecker)
public:
    /// The current engine's answer; false when its scene has no checker.
    static bool IsOverUI();

    /// This frame's answer, remembered for the frames without a pointer.
    bool Check();

    void Update() override { Check(); }

private:
    bool isOverUI = false;
};

}  // namespace nw
