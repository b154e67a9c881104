#pragma once

#include "Input.h"
#include "Math.h"

namespace nw {

/// The first finger, or the mouse's left button when no finger is down, read as one pointer.
struct PrimaryPointer {
    /// Went down this frame.
    bool down = false;
    bool held = false;
    /// Came up this frame.
    bool up = false;
    Vector2 position{0.0f};

    static PrimaryPointer Read(const Input& input) {
        PrimaryPointer pointer;
        if (input.TouchCount() > 0) {
            const Touch touch = input.GetTouch(0);
            pointer.position = touch.position;
            pointer.up = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
            pointer.held = !pointer.up;
            pointer.down = touch.phase == TouchPhase::Began;
            return pointer;
        }
        pointer.position = input.MousePosition();
        pointer.held = input.GetMouseButton(0);
        pointer.down = input.GetMouseButtonDown(0);
        pointer.up = input.GetMouseButtonUp(0);
        return pointer;
    }
};

}  // namespace nw
