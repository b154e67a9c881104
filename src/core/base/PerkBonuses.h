#pragma once

namespace nw {

/// The perks' percentage bonuses on money, as the money multipliers read them; PerksManager is the
/// one kind.
class PerkBonuses {
public:
    /// The running game's perks; null when its scene has none.
    static const PerkBonuses* Current();

    /// Percentage bonus on the money of ordinary facilities.
    virtual float GainsBonus() const = 0;
    /// Percentage raise of the tap boost's step and maximum.
    virtual float TapBoost() const = 0;
    /// Percentage bonus on the money of the final delivery.
    virtual float AscencionBonus() const = 0;

protected:
    ~PerkBonuses() = default;
};

}  // namespace nw
