#pragma once

#include <memory>
#include <string>
#include <vector>

#include "UpgradesSO.h"
#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/ParticleSystem.h"
#include "platform/Ref.h"

namespace nw {

class UpgradeButton;

/// Anything that is improved by buying levels of an upgrade line.
class Upgradable : public Component {
    NW_COMPONENT(Upgradable)
public:
    /// The line; empty on objects that only read the global upgrades.
    std::shared_ptr<UpgradesSO> upgradesSO;
    Ref<ParticleSystem> upgradeEffect;

    std::string upgradeName() const;
    std::string description() const;
    std::vector<std::string> icons() const;
    ConsumableType consumableType() const;
    /// The icon for a level: one per band of five levels, the last one beyond the list.
    std::string IconForLevel(int level) const;

    /// Sets the level and brings the object in line with it.
    void Load(int level);
    virtual void Setup() {}
    virtual float GetUpgradePrice();
    /// The purchase step; `button` is the one that was tapped (may be null).
    virtual void DoUpgrade(UpgradeButton* button);
    virtual bool IsUpgradableUnlocked() { return true; }
    virtual int UpgradablePrice() { return 0; }
    virtual void Check() {}

    float GetUpgradeValue(UpgradeType type) const;
    int GetUpgradeLevel() const { return currentLevel; }
    int GetUpgradeMaxLevel() const;
    bool CheckMaxLevel() const { return currentLevel >= GetUpgradeMaxLevel(); }
    /// The level as a percentage of the max level.
    float GetCompletionRatio() const;
    bool HasUpgradeAvailable();
    /// Whether the line carries an upgrade of that type.
    bool Carries(UpgradeType type) const;

    int CurrentLevel() const { return currentLevel; }

    void VisitFields(FieldVisitor& v) override;

protected:
    int currentLevel = 0;
};

}  // namespace nw
