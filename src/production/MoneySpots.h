#pragma once

#include "StorageSpot.h"
#include "platform/EngineEvent.h"
#include "platform/EngineValue.h"
#include "platform/Event.h"

namespace nw {

class MoneyFacility;

/// A treasury spot: its upgrades add to the run's total vault capacity, which the missions follow,
/// and hire a money worker at every even level of the treasury's first spot.
class MoneySpot : public StorageSpot {
    NW_COMPONENT(MoneySpot)
public:
    static constexpr EngineEvent<MoneySpot, "OnUpgrade", float> OnUpgrade{};
    /// The capacity of every treasury's first spot in this run.
    static constexpr EngineValue<MoneySpot, "totalCapacity", float> totalCapacity{};

    Ref<MoneyFacility> moneyFacility;

    void Awake() override;
    void SetupFacility(Facility& facility) override;
    void Init() override;
    void OnDeliverSpotAvailable() override;
    void DoUpgrades(int count, UpgradeButton* button) override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

private:
    Subscription loadedSubscription;
};

/// A priest's altar: a pilgrim's offering comes back as silver coins with the altar's bonus, and
/// every altar adds to the run's count of the faithful, which the missions follow.
class NegotiationSpot : public WorkSpot {
    NW_COMPONENT(NegotiationSpot)
public:
    static constexpr EngineEvent<NegotiationSpot, "OnUpgrade", float> OnUpgrade{};
    /// Five per altar plus the first altar's level, and one more per upgrade of any altar, this run.
    static constexpr EngineValue<NegotiationSpot, "totalMafiaPopulation", float> totalMafiaPopulation{};

    float DirtyMoneyRateValue() const;
    int CurrentAmount() const { return currentAmount; }

    void Awake() override;
    void SetupFacility(Facility& facility) override;
    void Init() override;
    void Receive(int amount) override;
    void FinishWork() override;
    void DoUpgrades(int count, UpgradeButton* button) override;
    void OnDestroy() override;

private:
    int currentAmount = 0;
    Subscription loadedSubscription;
};

/// A smelter's furnace: melts the gold a money worker brings into silver coins.
class MoneyLaundrySpot : public WorkSpot {
    NW_COMPONENT(MoneyLaundrySpot)
public:
    int CurrentAmount() const { return currentAmount; }

    void Receive(int amount) override;
    void FinishWork() override;
    void VisitFields(FieldVisitor& v) override;

private:
    Ref<MoneyFacility> moneyFacility;
    int currentAmount = 0;
};

}  // namespace nw
