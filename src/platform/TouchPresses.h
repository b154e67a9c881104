#pragma once

#include <algorithm>
#include <vector>

#include "platform/Input.h"
#include "platform/Ref.h"

namespace nw {

/// Follows each touch from press to release: a touch that begins over something and ends over the same
/// thing is a tap on it. A canceled touch, or one that ends elsewhere, taps nothing; so does a touch
/// whose target was destroyed meanwhile.
template <class T>
class TouchPresses {
public:
    /// Reads this frame's touches. `pick(point)` gives what lies under a screen point (null for
    /// nothing); `pressed(T&)` hears a press on something, `tapped(T&)` a tap.
    template <class Pick, class Pressed, class Tapped>
    void Update(const Input& input, Pick&& pick, Pressed&& pressed, Tapped&& tapped) {
        // A press whose finger is gone without an end (the input was reset) is forgotten.
        std::erase_if(presses_, [&input](const Press& press) {
            for (int i = 0; i < input.TouchCount(); ++i) {
                if (input.GetTouch(i).fingerId == press.fingerId) return false;
            }
            return true;
        });
        for (int i = 0; i < input.TouchCount(); ++i) {
            const Touch touch = input.GetTouch(i);
            if (touch.phase == TouchPhase::Began) {
                std::erase_if(presses_, [&touch](const Press& p) { return p.fingerId == touch.fingerId; });
                T* target = pick(touch.position);
                if (target == nullptr) continue;
                presses_.push_back({touch.fingerId, Ref<T>(target)});
                pressed(*target);
            } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
                auto it = std::find_if(presses_.begin(), presses_.end(),
                                       [&touch](const Press& p) { return p.fingerId == touch.fingerId; });
                if (it == presses_.end()) continue;
                const Ref<T> target = it->target;
                presses_.erase(it);
                if (touch.phase == TouchPhase::Canceled || !target) continue;
                T* under = pick(touch.position);
                if (under != nullptr && target == under) tapped(*under);
            }
        }
    }

    /// The finger's press, if any, taps nothing when it ends.
    void Forget(int fingerId) {
        std::erase_if(presses_, [fingerId](const Press& p) { return p.fingerId == fingerId; });
    }

private:
    struct Press {
        int fingerId = 0;
        Ref<T> target;
    };
    std::vector<Press> presses_;
};

}  // namespace nw
