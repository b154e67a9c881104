#pragma once

#include <array>
#include <string_view>

#include "platform/EnumNames.h"

namespace nw {

/// Facility types, by name, that get no facility upgrade screen.
enum class ExcludedFromUpgrades { ResourceSpawn = 0, FinalDelivery = 1, Storage = 2, Facility4 = 3 };

template <>
struct EnumNames<ExcludedFromUpgrades> {
    static constexpr std::array<std::string_view, 4> names{"ResourceSpawn", "FinalDelivery", "Storage",
                                                           "Facility4"};
};

/// Whether a facility type of that name (a Facility::FacilityType name) is excluded.
constexpr bool IsExcludedFromUpgrades(std::string_view facilityTypeName) {
    return EnumFromName<ExcludedFromUpgrades>(facilityTypeName).has_value();
}

}  // namespace nw
