#pragma once

#include <array>
#include <string_view>

#include "platform/EnumNames.h"

namespace nw {

/// The kinds of perk; each is a ladder of levels bought with prestige points.
enum class PerkType { none = 0, TapBoost = 1, GainsBonus = 2, AscensionBonus = 3 };

template <>
struct EnumNames<PerkType> {
    static constexpr std::array<std::string_view, 4> names{"none", "TapBoost", "GainsBonus",
                                                           "AscensionBonus"};
};

/// The side a perk row grows to from its parent button.
enum class BranchSide { Right = 0, Left = 1 };

template <>
struct EnumNames<BranchSide> {
    static constexpr std::array<std::string_view, 2> names{"Right", "Left"};
};

}  // namespace nw
