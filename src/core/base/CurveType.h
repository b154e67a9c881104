#pragma once

#include <array>
#include <string_view>

#include "platform/EnumNames.h"

namespace nw {

/// The shapes a balancing table can follow; each names one curve of the curve set.
enum class CurveType { Linear = 0, Exponential2 = 1, Exponential3 = 2, Log2 = 3, Log3 = 4 };

template <>
struct EnumNames<CurveType> {
    static constexpr std::array<std::string_view, 5> names{"Linear", "Exponential2", "Exponential3", "Log2",
                                                           "Log3"};
};

}  // namespace nw
