#pragma once

namespace nw {

/// The engine's clocks, read by the game as the engine's time.
struct FrameTime {
    /// Game time in seconds: the frame's time, or the step's time inside a fixed step.
    double time = 0.0;
    /// Game time at the start of the current frame's updates.
    double frameTime = 0.0;
    double fixedTime = 0.0;
    double unscaledTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    /// A frame longer than this counts as this long (a debugger pause or a sleeping laptop).
    float maximumDeltaTime = 1.0f / 3.0f;
    int maximumFixedStepsPerFrame = 8;
    int targetFrameRate = 60;
    long long frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace nw
