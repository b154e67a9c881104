/*
 * Builds the player level table from two parameter sets, one for experience and one for rewards.
 * Calculate pairs the two generated lists by index, and the experience list alone decides how many
 * levels there are.
 */
#include "PlayerDataSO.h"

#include <fmt/format.h>

namespace nw {

void PlayerDataSO::Calculate() {
    generatedXPs = CalculateIntParameters(xpRequirementParameters, "xpRequirementParameters");
    generatedRewards = CalculateIntParameters(rewardParameters, "rewardParameters");
    if (generatedRewards.size() < generatedXPs.size()) {
        ReportProblem("rewardParameters.divisions",
                      fmt::format("{} rewards for {} levels; the levels beyond pay 0 Diamonds",
                                  generatedRewards.size(), generatedXPs.size()));
    }
    // Emptied first, so that calculating again replaces the table instead of appending to it.
    playerLevels.clear();
    playerLevels.reserve(generatedXPs.size());
    for (std::size_t i = 0; i < generatedXPs.size(); ++i) {
        // With 50 experience entries and 40 rewards, indexes 40 to 49 get 0 rather than reading
        // past the end.
        const double amount = i < generatedRewards.size() ? generatedRewards[i] : 0.0;
        playerLevels.push_back({generatedXPs[i], Reward{{Consumable{amount, ConsumableType::Diamond}}}});
    }
}

void PlayerDataSO::VisitFields(FieldVisitor& v) {
    CurveCalculator::VisitFields(v);
    v("xpRequirementParameters", xpRequirementParameters);
    v("rewardParameters", rewardParameters);
    v("playerLevels", playerLevels, {.maxLength = kMaxTableEntries});
    v("generatedXPs", generatedXPs, {.maxLength = kMaxTableEntries});
    v("generatedRewards", generatedRewards, {.maxLength = kMaxTableEntries});
}

}  // namespace nw
