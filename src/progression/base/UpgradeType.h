#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/EnumNames.h"

namespace nw {

/// A kind of improvement an upgrade line carries. Stored as its number; the storage button shows
/// its name, hence the spellings.
enum class UpgradeType : std::int32_t {
    Speed = 0,
    Capacity = 1,
    Gains = 2,
    Quantitative = 3,
    WorkerCapacity = 4,
    Frequency = 5,
    ResourceRegen = 6,
    HarvestSpeed = 7,
    none = 8,
    WorkerAmount = 9,
    proccessSpeed = 10,
    gainsMultiply = 11,
    pyramids = 12,
    offlineTime = 13,
    newHouse = 14,
    autoAscend = 15,
    builderSpeed = 16,
};

template <>
struct EnumNames<UpgradeType> {
    static constexpr std::array<std::string_view, 17> names{
        "Speed",         "Capacity",     "Gains",    "Quantitative", "WorkerCapacity", "Frequency",
        "ResourceRegen", "HarvestSpeed", "none",     "WorkerAmount", "proccessSpeed",  "gainsMultiply",
        "pyramids",      "offlineTime",  "newHouse", "autoAscend",   "builderSpeed"};
};

}  // namespace nw
