#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace nw {

/// Nearest whole number, halves to even (2.5 → 2, 3.5 → 4).
inline double RoundHalfToEven(double value) {
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff < 0.5) return lower;
    if (diff > 0.5) return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

/// A computed amount as a 32-bit integer: saturates at the ends, NaN becomes 0.
inline std::int32_t SaturateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace nw
