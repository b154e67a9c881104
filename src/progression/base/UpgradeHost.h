#pragma once

#include "WorkerHireUpgradesSO.h"

namespace nw {

class GlobalUpgrade;

/// What the upgrades need of the game that runs them; GameManager is the one kind.
class UpgradeHost {
public:
    /// The running game's host; null when its scene has none.
    static UpgradeHost* Current();

    /// The global upgrades the game was given; null when it has none.
    virtual GlobalUpgrade* GlobalUpgrades() const = 0;
    /// Hires one worker of that kind.
    virtual void AddNewWorker(WorkerSpawnInfoType type) = 0;
    /// Focuses area `index` of the game, centring the camera on it when asked.
    virtual void FocusArea(int index, bool centerCam) = 0;
    /// True for a negative index, else whether area `index` is unlocked.
    virtual bool GetUnlock(int index) const = 0;
    virtual void UnfocusAllAreas() = 0;
    /// Offers the next area for purchase once the one before it is unlocked.
    virtual void CheckNextAreaToUnlock() = 0;
    /// Plays every area's effect of the offline-time upgrade.
    virtual void ActivateOfflineUpgradeFeedback() = 0;
    /// Whether a tap may focus an area or facility now (the upgrade screens can forbid it).
    virtual bool CanFocus() const = 0;
    virtual void UnfocusAllFacilities() = 0;

protected:
    ~UpgradeHost() = default;
};

}  // namespace nw
