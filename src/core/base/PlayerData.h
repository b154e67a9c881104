/*
 * Holds the records that make up a saved game, with PlayerData as the root and the others nested
 * below it. A record hands its fields by reference to a FieldVisitor under their save keys, so a
 * reader such as FromJsonText can fill them in place. Limits sit beside the field they apply to,
 * and a nested record brings its own. The member defaults stand for whatever a reader leaves
 * alone.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/FieldVisitor.h"

namespace nw {

// Declared only, since the records use it just by reference; this header needs no include of the
// area code.
class AreaManager;

// The saved game and its nested records. Key names and order are the save format; limits clip
// tampered or stale values before anything indexes or loops with them.

struct FlyingBoostData {
    float multiplier = 0.0f;
    double duration = 0.0;
    double originalDuration = 0.0;

    void VisitFields(FieldVisitor& v) {
        v("multiplier", multiplier);
        v("duration", duration);
        v("originalDuration", originalDuration);
    }
};

struct GlobalUpgradeInfo {
    std::vector<int> globalUpgradeLevels;

    void VisitFields(FieldVisitor& v) {
        // The range applies to the single levels and maxLength to how many there are: a stored
        // level of 250000 is clipped to 100000.
        v("globalUpgradeLevels", globalUpgradeLevels, {.min = 0, .max = 100000, .maxLength = 256});
    }
};

// Stores no names or ids, only levels in order, so an entry's position is all that ties it to a
// work spot. Reordering the spots would hand saved levels to the wrong ones.
struct FacilityUpgradeInfos {
    std::vector<int> workstationLevels;

    void VisitFields(FieldVisitor& v) {
        v("workstationLevels", workstationLevels, {.min = 0, .max = 100000, .maxLength = 256});
    }
};

struct AreaUpgradeInfo {
    std::vector<FacilityUpgradeInfos> facilityUpgradeInfos;

    /// Fills the record with the level of every work spot of every facility of the area.
    AreaUpgradeInfo& Save(const AreaManager& area);
    /// Sets every work spot the record lists to its level; what the area lacks is dropped.
    void Load(AreaManager& area) const;

    void VisitFields(FieldVisitor& v) { v("facilityUpgradeInfos", facilityUpgradeInfos, {.maxLength = 256}); }
};

// Has a single field but is a step of its own in the save: the levels are reached through
// areaStats, upgradesInfo and facilityUpgradeInfos, so folding it away would change the format.
struct AreaStats {
    AreaUpgradeInfo upgradesInfo;

    void VisitFields(FieldVisitor& v) { v("upgradesInfo", upgradesInfo); }
};

// Serves both the entries of savedAreaData and the separate savedBuilderData, so a field added
// here appears in both. The defaults describe a locked area with nothing delivered.
struct AreaData {
    bool isUnlocked = false;
    bool isComplete = false;
    bool isBuilding = false;
    int blocksDelivered = 0;
    std::vector<int> workersPerFacility;
    AreaStats areaStats;

    void VisitFields(FieldVisitor& v) {
        v("isUnlocked", isUnlocked);
        v("isComplete", isComplete);
        v("isBuilding", isBuilding);
        v("blocksDelivered", blocksDelivered, {.min = 0, .max = 100000000});
        v("workersPerFacility", workersPerFacility, {.min = 0, .max = 1000, .maxLength = 256});
        v("areaStats", areaStats);
    }
};

struct MissionsInfosToSave {
    int missionLevel = 0;
    float currentValueToTarget = 0.0f;
    bool missionComplete = false;

    void VisitFields(FieldVisitor& v) {
        v("missionLevel", missionLevel, {.min = 0, .max = 100000});
        v("currentValueToTarget", currentValueToTarget);
        v("missionComplete", missionComplete);
    }
};

struct MissionsInfo {
    std::vector<MissionsInfosToSave> missionsInfosToSaves;

    void VisitFields(FieldVisitor& v) {
        v("missionsInfosToSaves", missionsInfosToSaves, {.maxLength = 1024});
    }
};

/// Figures over the player's whole history, kept through ascensions.
struct PlayerStatistics {
    /// SilverCoin earned over all runs.
    double lifetimeMoneyEarned = 0.0;
    double secondsPlayed = 0.0;
    int ascensions = 0;
    double bestIncomePerMinute = 0.0;
    double prestigePointsSpent = 0.0;

    // The four doubles are visited without limits; ReadPlayerData and MakeAmountsSound hold them
    // to the range from 0 to Max_Amount.
    void VisitFields(FieldVisitor& v) {
        v("lifetimeMoneyEarned", lifetimeMoneyEarned);
        v("secondsPlayed", secondsPlayed);
        v("ascensions", ascensions, {.min = 0});
        v("bestIncomePerMinute", bestIncomePerMinute);
        v("prestigePointsSpent", prestigePointsSpent);
    }
};

struct PlayerData {
    int playerXP = 0;
    int currentLevel = 1;
    // Balances, run earnings and prestige points are 64-bit: they reach billions.
    double silverCoins = 335.0;
    // A default record holds 0, while ReadPlayerData puts 20 here when the save has no readable
    // value.
    double goldBars = 0.0;
    double diamond = 0.0;
    // Compared with BuildingCount by SavedGame::HaveAvailableGrid: with 12 buildings, 11 still
    // leaves one to build and 12 leaves none.
    int lastBuiltIndex = 0;
    // Starts with three blocks in the first of five entries. The visit caps a saved list at 64
    // entries but states no minimum length.
    std::vector<int> blocksPerLevel{3, 0, 0, 0, 0};
    std::vector<bool> gridFilledBlocks;
    int progressionResources = 0;
    bool reviewPromptShown = false;
    bool hapticsOn = true;
    std::string lastLogin;
    FlyingBoostData boostData;
    double totalMoneyEarned = 0.0;
    double prestigePoints = 0.0;
    double prestigePointsInPreviousRun = 0.0;
    int L2_UpgradeCount = 0;
    int L3_UpgradeCount = 0;
    GlobalUpgradeInfo globalUpgradeInfo;
    std::vector<AreaData> savedAreaData;
    AreaData savedBuilderData;
    int tapBoostLevel = 0;
    int gainsBonusLevel = 0;
    int ascencionBonusLevel = 0;
    MissionsInfo missionsInfo;
    int offlineTimeLevel = 0;
    int builderSpeedLevel = 0;
    std::vector<std::string> completedTutorials;
    PlayerStatistics statistics;

    // The balances, run total and prestige points carry no limits here because ReadPlayerData must
    // tell an absent value from a stored one; it checks their range after reading.
    void VisitFields(FieldVisitor& v) {
        v("playerXP", playerXP, {.min = 0});
        v("currentLevel", currentLevel, {.min = 1, .max = 100000});
        v("silverCoins", silverCoins);
        v("goldBars", goldBars);
        v("diamond", diamond);
        v("lastBuiltIndex", lastBuiltIndex, {.min = 0, .max = 100000});
        v("blocksPerLevel", blocksPerLevel, {.min = 0, .max = 100000, .maxLength = 64});
        v("gridFilledBlocks", gridFilledBlocks, {.maxLength = 4096});
        v("progressionResources", progressionResources);
        v("reviewPromptShown", reviewPromptShown);
        v("hapticsOn", hapticsOn);
        v("lastLogin", lastLogin, {.maxLength = 64});
        v("boostData", boostData);
        v("totalMoneyEarned", totalMoneyEarned);
        v("prestigePoints", prestigePoints);
        v("prestigePointsInPreviousRun", prestigePointsInPreviousRun);
        v("L2_UpgradeCount", L2_UpgradeCount, {.min = 0});
        v("L3_UpgradeCount", L3_UpgradeCount, {.min = 0});
        v("globalUpgradeInfo", globalUpgradeInfo);
        v("savedAreaData", savedAreaData, {.maxLength = 64});
        v("savedBuilderData", savedBuilderData);
        v("tapBoostLevel", tapBoostLevel, {.min = 0, .max = 100000});
        v("gainsBonusLevel", gainsBonusLevel, {.min = 0, .max = 100000});
        v("ascencionBonusLevel", ascencionBonusLevel, {.min = 0, .max = 100000});
        v("missionsInfo", missionsInfo);
        v("offlineTimeLevel", offlineTimeLevel, {.min = 0, .max = 100000});
        v("builderSpeedLevel", builderSpeedLevel, {.min = 0, .max = 100000});
        v("completedTutorials", completedTutorials, {.maxLength = 64});
        v("statistics", statistics);
    }
};

}  // namespace nw
