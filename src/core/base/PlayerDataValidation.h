#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/base/PlayerData.h"

namespace nw {

/// Reads a saved record and makes its values sound: a balance or run total that is missing or could not
/// be read gets its first-start value, one that is negative or not finite becomes 0, and one past
/// Max_Amount is cut to it; the lifetime statistics get the same checks. Each change is logged (naming
/// `source`) and listed in `changes`. Returns false, leaving `record` untouched, when the text is no record
/// at all.
bool ReadPlayerData(std::string_view text, std::string_view source, PlayerData& record,
                    std::vector<std::string>* changes = nullptr);

/// The same checks on a record in memory (the balances before a save), without the first-start values.
void MakeAmountsSound(PlayerData& record, std::string_view source,
                      std::vector<std::string>* changes = nullptr);

/// Far beyond any balance a game reaches, with room left to add to it without overflowing.
inline constexpr double Max_Amount = 1e300;

}  // namespace nw
