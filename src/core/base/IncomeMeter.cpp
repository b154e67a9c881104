#include "IncomeMeter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace nw {

void IncomeMeter::Add(double amount) {
    if (std::isfinite(amount)) running_ += amount;
}

void IncomeMeter::Advance(double gameTime) {
    if (!std::isfinite(gameTime)) return;
    if (startTime_ < 0.0 || gameTime < startTime_ + static_cast<double>(closed_)) {
        const double carried = startTime_ < 0.0 ? running_ : 0.0;
        *this = IncomeMeter{};
        running_ = carried;
        startTime_ = gameTime;
        return;
    }
    const auto due = static_cast<long long>(std::floor(gameTime - startTime_));
    if (due <= closed_) return;
    // Seconds skipped by a long frame earned nothing; what came in since the last call lands in the
    // newest closed second.
    for (long long second = std::max(closed_, due - kSeconds); second < due; ++second)
        seconds_[static_cast<std::size_t>(second % kSeconds)] = 0.0;
    seconds_[static_cast<std::size_t>((due - 1) % kSeconds)] = running_;
    running_ = 0.0;
    closed_ = due;
    // Summed afresh each second rather than kept by additions and subtractions, which drift.
    windowSum_ = std::accumulate(seconds_.begin(), seconds_.end(), 0.0);
}

}  // namespace nw
