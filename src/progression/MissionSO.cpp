/*
 * Holds a mission's ladder of targets and XP rewards and carries its saved progress. Calculate
 * turns two sets of curve parameters into two integer tables and zips them into missionLevels.
 * OnLoaded then checks the finished ladder and reports what is wrong without changing it, and
 * ResetValues clears the progress but leaves the ladder alone.
 */
#include "MissionSO.h"

#include <fmt/format.h>

namespace nw {

void MissionSO::ResetValues() {
    missionLevel = 0;
    currentValueToTarget = 0.0f;
    missionComplete = false;
}

// The target table alone sets the ladder's length. With 5 targets and 3 rewards, levels 3 and 4
// get 0 XP; rewards beyond the last target are dropped.
void MissionSO::Calculate() {
    target = CalculateIntParameters(balancingParameters_Target, "balancingParameters_Target");
    reward = CalculateIntParameters(balancingParameters_Reward, "balancingParameters_Reward");
    if (reward.size() < target.size()) {
        ReportProblem("balancingParameters_Reward.divisions",
                      fmt::format("{} rewards for {} levels; the levels beyond pay 0 XP", reward.size(),
                                  target.size()));
    }
    // Cleared first, so a second call replaces the ladder instead of appending to it.
    missionLevels.clear();
    missionLevels.reserve(target.size());
    for (std::size_t i = 0; i < target.size(); ++i)
        missionLevels.push_back({target[i], i < reward.size() ? reward[i] : 0});
}

void MissionSO::OnLoaded() {
    if (missionLevels.empty()) {
        ReportProblem("missionLevels", "no levels; the mission shows as complete");
        return;
    }
    // Starts at 1 because each level is compared with the one before. Equal targets pass; targets
    // 10, 30, 20 report level 2 as below level 1.
    for (std::size_t i = 1; i < missionLevels.size(); ++i) {
        // Progress is a running total, so a lower target would be claimable on arrival.
        if (missionLevels[i].target < missionLevels[i - 1].target)
            ReportProblem("missionLevels",
                          fmt::format("the target of level {} is below level {}'s", i, i - 1));
    }
}

void MissionSO::VisitFields(FieldVisitor& v) {
    CurveCalculator::VisitFields(v);
    v("missionName", missionName, {.maxLength = 256});
    v("missionType", missionType);
    v("description", description, {.maxLength = 4096});
    v("icon", icon, {.maxLength = 256});
    v("balancingParameters_Target", balancingParameters_Target);
    v("balancingParameters_Reward", balancingParameters_Reward);
    v("missionLevels", missionLevels, {.maxLength = kMaxTableEntries});
    // The upper bound is the table limit, not this ladder's length, so a loaded level can lie past
    // the last entry of missionLevels.
    v("missionLevel", missionLevel, {.min = 0, .max = kMaxTableEntries});
    v("currentValueToTarget", currentValueToTarget);
    v("missionComplete", missionComplete);
    v("target", target, {.maxLength = kMaxTableEntries});
    v("reward", reward, {.maxLength = kMaxTableEntries});
}

}  // namespace nw
