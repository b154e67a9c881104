#pragma once

#include <array>
#include <string_view>

#include "platform/EnumNames.h"

namespace nw {

/// The kind of a production step; keys the gains table and the ascension multiplier. The game spells
/// it Facility::FacilityType; it lives here so the gains table can name it.
enum class FacilityType {
    ResourceSpawn = 0,
    ResourceDelivery = 1,
    Facility1 = 2,
    Facility2 = 3,
    Facility3 = 4,
    Facility4 = 5,
    FinalDelivery = 6,
    AreaBuilder = 7,
    Storage = 8,
    Negotiation = 9,
    MoneyFarm = 10,
    MoneyLaundry = 11,
    None = 12,
};

template <>
struct EnumNames<FacilityType> {
    static constexpr std::array<std::string_view, 13> names{
        "ResourceSpawn", "ResourceDelivery", "Facility1",   "Facility2", "Facility3",
        "Facility4",     "FinalDelivery",    "AreaBuilder", "Storage",   "Negotiation",
        "MoneyFarm",     "MoneyLaundry",     "None"};
};

}  // namespace nw
