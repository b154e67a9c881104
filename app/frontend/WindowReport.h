#pragma once

#include <optional>

namespace nw {

/// This process's resident memory in MB, now and at its highest.
struct ResidentMemory {
    double currentMb = 0.0;
    double peakMb = 0.0;
};

/// Read from /proc/self/status; empty on systems without it.
std::optional<ResidentMemory> ReadResidentMemory();

/// Logs, every `interval` seconds of the window's life, the process's resident memory, how long frames
/// took to draw and how busy the process was, so growth and cost show up in an ordinary run.
class WindowReport {
public:
    explicit WindowReport(double interval);

    /// One frame that took `drawSeconds` to draw and present.
    void AddFrame(double drawSeconds);
    /// Logs a line at each multiple of `interval` that `now` (seconds since the window opened) has passed.
    void Tick(double now);

private:
    double interval_;
    double lastLine_ = 0.0;
    double nextLine_;
    double lastCpu_ = 0.0;
    int frames_ = 0;
    double drawTotal_ = 0.0;
    double drawLongest_ = 0.0;
};

}  // namespace nw
