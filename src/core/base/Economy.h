#pragma once

#include "core/base/FacilityType.h"

namespace nw {

class GameArea;
class WorkSpotsValues;

/// The money side of the running game as the layers below the composition reach it; GameManager is
/// the one kind.
class Economy {
public:
    /// The running game's economy; null when its scene has none.
    static Economy* Current();

    /// Pays one finished job of a facility of that type in that area; returns the amount credited.
    virtual float GenerateMoney(const GameArea* area, FacilityType facilityType,
                                float workspotGainsMultiplier, float bonusAdder) = 0;
    /// Pays a flat amount, raised by the global Gains upgrade and the boost; returns the amount credited.
    virtual int GenerateMoney(float gains) = 0;
    /// The base gains of the type in the area; 0 for an area the game does not list.
    virtual float GetBaseGains(const GameArea* area, FacilityType facilityType) const = 0;
    /// A job's quality bonus is its spot's gains divided by this.
    virtual float DivideQualityLevelBy() const = 0;
    /// The prices of worker spots; null when the game has none.
    virtual const WorkSpotsValues* GetWorkSpotsValues() const = 0;
    /// Upgrades bought in the second area before the review prompt shows.
    virtual int MinUpgradesToAppReview() const = 0;
    /// Counts SilverCoin credited outside GenerateMoney (a spot that pays coins itself, the currency
    /// tick) into the earnings of `area`; null counts it to no area.
    virtual void CountEarnings(const GameArea* area, double amount) = 0;

protected:
    ~Economy() = default;
};

}  // namespace nw
