#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace nw {

/// Nearest whole number, halves to even (2.5 → 2, 3.5 → 4). Relies on the default rounding mode,
/// which nothing in the game changes.
inline double RoundHalfToEven(double value) {
    return std::nearbyint(value);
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
