#pragma once

#include <array>
#include <string_view>

#include "platform/EnumNames.h"

namespace nw {

/// Whether a boost spawn point is where the player can see a flying offer appear.
enum class SpawnPointStatus { Avaiable = 0, NotAvaiable = 1 };

template <>
struct EnumNames<SpawnPointStatus> {
    static constexpr std::array<std::string_view, 2> names{"Avaiable", "NotAvaiable"};
};

}  // namespace nw
