#pragma once

namespace nw {

/// The ascension's point balance and offer as the layers below the composition reach them;
/// PrestigeSystem is the one kind.
class PrestigePoints {
public:
    /// The running game's prestige system; null when its scene has none.
    static PrestigePoints* Current();

    /// The saved balance of prestige points.
    virtual double CurrentPrestigePoints() const = 0;
    /// The whole points an ascension now would grant.
    virtual float PrestigePointToGet() const = 0;
    /// Adds `amount` to the balance; a purchase passes its negated price.
    virtual void SpendPoints(float amount) = 0;
    /// True when the balance covers `amount`.
    virtual bool CheckPrestigePoints(float amount) const = 0;
    /// Ends the run: points in, run reset, the game scene reloaded.
    virtual void Prestige() = 0;

protected:
    ~PrestigePoints() = default;
};

}  // namespace nw
