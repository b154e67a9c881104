#pragma once

#include <array>

namespace nw {

/// Money earned over the last minute, kept as a ring of per-second sums so the figure moves once a
/// second and costs nothing per payment beyond an addition.
class IncomeMeter {
public:
    static constexpr int kSeconds = 60;

    /// Counts money earned in the second now running.
    void Add(double amount);
    /// Closes every whole second up to `gameTime`; a clock that goes back starts the meter again.
    void Advance(double gameTime);
    /// The sum of the last closed seconds, at most a minute of them.
    double PerMinute() const { return windowSum_; }
    /// Whole seconds closed since the meter started; a new value means PerMinute may have changed.
    long long ClosedSeconds() const { return closed_; }

private:
    std::array<double, kSeconds> seconds_{};
    double running_ = 0.0;
    double windowSum_ = 0.0;
    long long closed_ = 0;
    double startTime_ = -1.0;
};

}  // namespace nw
