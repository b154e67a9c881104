#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/BalancingParameters.h"
#include "core/base/CurveCalculator.h"
#include "platform/EnumNames.h"
#include "platform/FieldVisitor.h"

namespace nw {

/// Which event drives a mission's progress, and so which kind of mission is made for it.
enum class MissionType { MafiaGuysAmount = 0, UndergroundStorageCapacity = 1, MoneyLaunderingAmount = 2 };

template <>
struct EnumNames<MissionType> {
    static constexpr std::array<std::string_view, 3> names{"MafiaGuysAmount", "UndergroundStorageCapacity",
                                                           "MoneyLaunderingAmount"};
};

/// One rung of a mission's ladder.
struct MissionLevels {
    std::int32_t target = 0;
    std::int32_t xpReward = 0;

    void VisitFields(FieldVisitor& v) {
        v("target", target);
        v("xpReward", xpReward);
    }
};

/// A mission's texts and its ladder of targets and XP rewards. The three carriers hold the loaded
/// progress between the manager's Load and the mission's set-up.
class MissionSO : public CurveCalculator {
    NW_ASSET(MissionSO)
public:
    std::string missionName;
    MissionType missionType = MissionType::MafiaGuysAmount;
    /// "{0}" stands for the current level's target.
    std::string description;
    /// Sprite name.
    std::string icon;
    BalancingParameters balancingParameters_Target;
    /// Needs at least as many divisions as the target table.
    BalancingParameters balancingParameters_Reward;
    /// Entry L is level L.
    std::vector<MissionLevels> missionLevels;
    std::int32_t missionLevel = 0;
    float currentValueToTarget = 0.0f;
    bool missionComplete = false;

    void ResetValues();
    /// One level per entry of the target table, paired with the reward table's entry.
    void Calculate() override;
    /// Logs a ladder that is empty or whose targets fall.
    void OnLoaded() override;

    void VisitFields(FieldVisitor& v) override;

private:
    std::vector<std::int32_t> target;
    std::vector<std::int32_t> reward;
};

}  // namespace nw
