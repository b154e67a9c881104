#pragma once

#include <string>

#include "NumberFormat.h"

namespace nw {

/// The one place that turns amounts and durations into player-facing text.
class NumberFormatter {
public:
    /// Value: the number as a float; below 1000 plainly ("335", "12.50"), from 1000 on the leading
    /// three digits, truncated, with a suffix ("1.23M", or "1.23Million" with completeString). A
    /// non-zero customFontSize wraps the suffix in "<size=N>...</size>".
    /// Time: whole seconds rounded up, as "1d 1h 1m 1s" (or "1 days 1 hours ..." with completeString);
    /// empty for zero, negative or NaN durations.
    /// Any other format: the shortest text that reads back as the same double.
    /// Non-finite amounts show as "nan", "inf" and "-inf"; a non-finite font size counts as none.
    static std::string Format(double number, NumberFormat format, bool completeString = false,
                              float customFontSize = 0.0f);
};

}  // namespace nw
