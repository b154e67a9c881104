#pragma once

namespace nw {

/// How NumberFormatter writes a number: a duration in seconds or an amount.
enum class NumberFormat { Time = 0, Value = 1 };

}  // namespace nw
