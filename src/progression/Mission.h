#pragma once

#include <memory>

#include "platform/Event.h"
#include "platform/Ref.h"

namespace nw {

class MissionButton;
class MissionManager;
class MissionSO;

/// One mission's run-time state: the level it is on, its progress counter and whether every level
/// is claimed. A plain mission hears no event; the kinds below each follow one.
class Mission {
public:
    /// `manager` owns the mission: its subscriptions live as long as both do.
    explicit Mission(MissionManager& manager);
    virtual ~Mission() = default;
    Mission(const Mission&) = delete;
    Mission& operator=(const Mission&) = delete;

    std::shared_ptr<MissionSO> missionSO;
    int missionLevel = 0;
    float currentValueToTarget = 0.0f;
    bool missionComplete = false;
    Ref<MissionButton> myMissionButton;

    /// The current level's target; 0 when the ladder is empty.
    float Target() const;
    /// The current level's XP; 0 when the ladder is empty.
    int Reward() const;
    float CompletionRate() const;
    /// The last level's target is reached: the counter moves no more.
    bool StopProgress() const { return RewardAvailable() && missionLevel >= GetMaxLevel(); }
    bool RewardAvailable() const { return CompletionRate() >= 1.0f; }
    /// A reward waits to be claimed.
    bool Claimable() const { return RewardAvailable() && !missionComplete; }
    int GetMaxLevel() const;

    /// Takes the loaded progress from the asset's carriers; a level past the ladder is complete at its top.
    virtual void InitialSetup(std::shared_ptr<MissionSO> so);
    virtual void UpdateInfos();
    /// Adds to the counter.
    virtual void OnProgress(float value);
    virtual void CheckProgress();
    /// Pays the current level's XP and climbs one level.
    virtual void ReceiveReward();

protected:
    /// Sets or adds `value`, then redraws and tells the manager.
    void Advance(float value, bool replace);

    Ref<MissionManager> manager;
    Subscription progressSubscription;
};

/// Follows the total population of the negotiation spots.
class MafiaGuysAmount : public Mission {
public:
    using Mission::Mission;
    void InitialSetup(std::shared_ptr<MissionSO> so) override;
    /// The counter becomes the total.
    void OnProgress(float value) override;
};

/// Follows the total capacity of the money spots.
class UndergroundStorageCapacity : public Mission {
public:
    using Mission::Mission;
    void InitialSetup(std::shared_ptr<MissionSO> so) override;
    /// The counter becomes the total.
    void OnProgress(float value) override;
};

/// Adds up the money made clean.
class MoneyLaunderingAmount : public Mission {
public:
    using Mission::Mission;
    void InitialSetup(std::shared_ptr<MissionSO> so) override;
};

}  // namespace nw
