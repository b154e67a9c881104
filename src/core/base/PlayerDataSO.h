#pragma once

#include <cstdint>
#include <vector>

#include "core/base/BalancingParameters.h"
#include "core/base/Consumable.h"
#include "core/base/CurveCalculator.h"
#include "platform/FieldVisitor.h"

namespace nw {

/// What reaching a player level pays.
struct Reward {
    std::vector<Consumable> consumables;

    void VisitFields(FieldVisitor& v) { v("consumables", consumables, {.maxLength = 16}); }
};

/// One player level: the total experience at which it is reached, and its reward.
struct PlayerLevel {
    std::int32_t xpRequirement = 0;
    Reward reward;

    void VisitFields(FieldVisitor& v) {
        v("xpRequirement", xpRequirement);
        v("reward", reward);
    }
};

/// The player level table.
class PlayerDataSO : public CurveCalculator {
    NW_ASSET(PlayerDataSO)
public:
    BalancingParameters xpRequirementParameters;
    /// Needs at least as many divisions as the experience table.
    BalancingParameters rewardParameters;
    std::vector<PlayerLevel> playerLevels;

    /// One level per entry of the experience table, each paying a single Diamond reward.
    void Calculate() override;

    void VisitFields(FieldVisitor& v) override;

private:
    std::vector<std::int32_t> generatedXPs;
    std::vector<std::int32_t> generatedRewards;
};

}  // namespace nw
