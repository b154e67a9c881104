#pragma once

#include <optional>

namespace nw {

class GameSession;

struct WindowOptions {
    int width = 540;
    int height = 960;
    /// When set, the window closes itself after this much real time (smoke tests, demos).
    std::optional<double> seconds;
    /// When set, every this many seconds the log gets the process's resident memory and frame times.
    std::optional<double> reportEvery;
};

/// Plays a started session in a desktop window until the player closes it (which quits the game and
/// saves). Returns the process's exit code: non-zero when no window could be opened.
int RunDesktopWindow(GameSession& session, const WindowOptions& options);

}  // namespace nw
