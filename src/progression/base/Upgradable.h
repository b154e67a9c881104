#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "UpgradesSO.h"
#include "platform/Component.h"
#include "platform/EnumNames.h"
#include "platform/FieldVisitor.h"
#include "platform/ParticleSystem.h"
#include "platform/Ref.h"

namespace nw {

class UpgradeButton;

/// How many levels one tap of an upgrade button buys: one, ten, or as many as the balance covers.
enum class UpgradeAmount { One = 0, Ten = 1, Max = 2 };

template <>
struct EnumNames<UpgradeAmount> {
    static constexpr std::array<std::string_view, 3> names{"One", "Ten", "Max"};
};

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
    /// The price of the next level.
    virtual float GetUpgradePrice() { return PriceOfLevel(currentLevel); }
    /// The price of going from `level` to the next; 0 outside the table.
    virtual float PriceOfLevel(int level) const;
    /// Buys one level; `button` is the one that was tapped (may be null).
    virtual void DoUpgrade(UpgradeButton* button) { DoUpgrades(1, button); }
    /// The purchase step for `count` levels (fewer when the max level comes first), paid as one sum.
    /// Refused whole when the balance does not cover that sum.
    virtual void DoUpgrades(int count, UpgradeButton* button);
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
    /// Levels that can still be bought.
    int LevelsLeft() const;
    /// The exact sum of the next `count` level prices, stopping at the max level.
    double PriceOfLevels(int count) const;
    /// How many of the next levels, at most `cap`, `balance` pays for in a row.
    int AffordableLevels(double balance, int cap) const;
    /// The levels a tap with that amount buys now: one or ten (fewer near the max level), or for Max
    /// as many as the line's currency covers, at least one while any is left so its price can show.
    int LevelsToBuy(UpgradeAmount amount) const;
    /// Whether the line carries an upgrade of that type.
    bool Carries(UpgradeType type) const;

    int CurrentLevel() const { return currentLevel; }

    void VisitFields(FieldVisitor& v) override;

protected:
    int currentLevel = 0;
};

}  // namespace nw
