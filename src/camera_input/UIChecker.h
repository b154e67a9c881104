#pragma once

namespace nw {

/// Whether the pointer is over an interface element; taps there do not reach the world.
struct UIChecker {
    static bool IsOverUI();
};

}  // namespace nw
