#pragma once

#include <array>
#include <string_view>

#include "platform/EnumNames.h"

namespace nw {

/// The currencies, saved and configured by value.
enum class ConsumableType { SilverCoin = 0, GoldBar = 1, Diamond = 2 };

template <>
struct EnumNames<ConsumableType> {
    static constexpr std::array<std::string_view, 3> names{"SilverCoin", "GoldBar", "Diamond"};
};

}  // namespace nw
