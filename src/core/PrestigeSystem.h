#pragma once

#include <cstdint>

#include "core/base/PrestigePoints.h"
#include "core/base/Singleton.h"
#include "platform/EngineValue.h"

namespace nw {

class DataManager;

/// Ascension: turns the run's earnings into prestige points, and ends the run for them.
class PrestigeSystem : public Singleton<PrestigeSystem>, public PrestigePoints {
    NW_COMPONENT(PrestigeSystem)
public:
    /// Set by the first ascension and never cleared while the game runs, so every later start of the
    /// main scene knows the run it begins is a new one.
    static constexpr EngineValue<PrestigeSystem, "doingPrestige", bool> doingPrestige{};

    /// Money to earn per prestige point.
    float prestigePointPrice = 0.0f;
    bool spendingPoints = false;
    /// The whole points an ascension now would grant.
    float prestigePointToGet = 0.0f;
    std::int32_t moneyAmountToTriggerTapToSpeed = 170;

    /// Counts credited money towards the run's earnings and the lifetime figure.
    void AddMoney(double amount);

    double CurrentPrestigePoints() const override;
    float PrestigePointToGet() const override { return prestigePointToGet; }
    void SpendPoints(float amount) override;
    bool CheckPrestigePoints(float amount) const override;
    void Prestige() override;

    /// The points `earned` money is worth at `price` per point, halves to even; none at a price
    /// that is not a positive number.
    static float PointsFor(double earned, float price);

    void VisitFields(FieldVisitor& v) override;
    void Start() override;

private:
    /// Works out the points on offer and shows them on the perk screen.
    void CalculatePoints();
    DataManager* Data() const;
};

}  // namespace nw
