#pragma once

#include "WorkSpot.h"

namespace nw {

class StorageFacility;

/// A carrier's spot at a storage: only upgraded, never bought through its button; its upgrades
/// enlarge the storage's look and hire the storage's carriers.
class StorageSpot : public WorkSpot {
    NW_COMPONENT(StorageSpot)
public:
    /// The storage whose look and first spot this spot follows.
    Ref<StorageFacility> storageFacility;

    /// Every spot of a storage walks at its first spot's speed.
    float MoveSpeed() const override;
    void Setup() override;
    bool IsUpgradableUnlocked() override { return true; }
    void DoUpgrades(int count, UpgradeButton* button) override;
    void VisitFields(FieldVisitor& v) override;

protected:
    /// Buys one level; false when at the maximum or the player lacks the price.
    bool BuyOneLevel();
    /// The level of the storage's first spot, which its look and hiring follow.
    int StorageLevel() const;
    void FireUpgradeEvent();
};

}  // namespace nw
