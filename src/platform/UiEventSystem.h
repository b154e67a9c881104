#pragma once

#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/TouchPresses.h"
#include "platform/UiDrawList.h"

namespace nw {

class Button;
class Graphic;

/// Taps on the interface. A touch that begins over a button and ends over the same button clicks it;
/// a touch canceled or released elsewhere does nothing. Hit tests see the interface as it stood at the
/// first test of the frame. A touch that travels farther than DragThreshold() from where it went down
/// is a drag and clicks nothing, so scrolling a list never presses the button under the finger. Installs
/// itself as the TapRouter's over-interface test, so touches on the interface never reach the world beneath.
class UiEventSystem : public EngineSystem {
public:
    explicit UiEventSystem(Engine& engine);

    /// Any graphic that takes taps lies under the point.
    bool IsPointerOverUi(Vector2 screen);
    /// The topmost graphic that takes taps under the point; null when none.
    Graphic* RaycastTargetAt(Vector2 screen);
    /// The first enabled Button on the topmost tap target under the point or on its ancestors.
    Button* ButtonAt(Vector2 screen);

    /// Screen pixels a touch may travel and still be a tap: 12 on the 960-pixel-tall reference screen,
    /// more than a fingertip wobbles in a tap and far less than a deliberate swipe.
    float DragThreshold() const;

    void BeginFrame() override;

private:
    struct PressStart {
        int fingerId = 0;
        Vector2 position{0.0f};
    };
    /// Drops the presses of touches that became drags.
    void ForgetDrags();

    const std::vector<UiDrawItem>& Targets();

    std::vector<UiDrawItem> targets_;
    long long targetsFrame_ = -1;
    TouchPresses<Button> presses_;
    std::vector<PressStart> pressStarts_;
};

}  // namespace nw
