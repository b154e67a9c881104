/*
 * Looks up perk kinds and checks the ladders the designers typed in. OnLoaded runs Problems and
 * logs each line as a warning under the asset's name; nothing is repaired or rejected, so a faulty
 * asset still loads.
 */
#include "PerksSO.h"

#include <fmt/format.h>

#include "platform/Debug.h"

namespace nw {

// Scans in list order, so with duplicate types the earlier entry wins. The pointer leads into
// perksInfos and dangles once that vector is resized.
const PerksInfo* PerksSO::GetPerkInfo(PerkType type) const {
    for (const PerksInfo& info : perksInfos) {
        if (info.type == type) return &info;
    }
    return nullptr;
}

std::vector<std::string> PerksSO::Problems() const {
    std::vector<std::string> problems;
    for (std::size_t k = 0; k < perksInfos.size(); ++k) {
        const PerksInfo& info = perksInfos[k];
        // The two checks are independent: an empty ladder gives this one line, and the loop below
        // adds nothing.
        if (info.perksLevels.size() < 2) {
            problems.push_back(fmt::format("perksInfos[{}] ({}): {} levels, a ladder needs at least 2", k,
                                           info.name, info.perksLevels.size()));
        }
        for (std::size_t l = 0; l < info.perksLevels.size(); ++l) {
            // An entry's index must equal its position: index 1 typed at position 2 is reported as
            // "level 2 says index 1".
            if (info.perksLevels[l].index != static_cast<int>(l)) {
                problems.push_back(fmt::format("perksInfos[{}] ({}): level {} says index {}", k, info.name, l,
                                               info.perksLevels[l].index));
            }
        }
    }
    return problems;
}

void PerksSO::OnLoaded() {
    for (const std::string& problem : Problems()) Debug::LogWarning(fmt::format("{}: {}", name, problem));
}

}  // namespace nw
