#pragma once

#include "core/base/PrestigePoints.h"
#include "core/base/Singleton.h"

namespace nw {

/// Ascension: turns the run's earnings into prestige points.
class PrestigeSystem : public Singleton<PrestigeSystem>, public PrestigePoints {
    NW_COMPONENT(PrestigeSystem)
public:
    /// Adds to the run's earned money in the saved record.
    void AddMoney(double amount);

    double CurrentPrestigePoints() const override;
    float PrestigePointToGet() const override { return prestigePointToGet; }
    void SpendPoints(float amount) override;
    bool CheckPrestigePoints(float amount) const override;
    void Prestige() override;

    float prestigePointToGet = 0.0f;
};

}  // namespace nw
