#pragma once

#include "Consumable.h"
#include "Singleton.h"
#include "platform/EngineEvent.h"

namespace nw {

/// Owns the three balances and tells the game whenever one changes.
class ConsumableManager : public Singleton<ConsumableManager> {
    NW_COMPONENT(ConsumableManager)
public:
    Consumable silverCoin{0.0, ConsumableType::SilverCoin};
    Consumable goldBar{0.0, ConsumableType::GoldBar};
    Consumable diamond{0.0, ConsumableType::Diamond};
    /// True while SilverCoin is below the dirty-money cap.
    bool canIncreaseDirtyMoney = false;

    // Every balance change goes through a Consumable, which raises these.
    static constexpr EngineEvent<Consumable, "OnValueChanged"> OnValueChanged{};
    static constexpr EngineEvent<Consumable, "OnIncrement", ConsumableType, double> OnIncrement{};
    static constexpr EngineEvent<Consumable, "OnConsume", ConsumableType, double> OnConsume{};
    static constexpr EngineEvent<ConsumableManager, "OnMoneyCleaned", double> OnMoneyCleaned{};

    Consumable& GetConsumable(ConsumableType type);
    /// Takes the balances from the loaded record, without events.
    void Setup();
    /// The laundry conversion: takes `amount` GoldBar and credits its percentage as SilverCoin.
    double DirtyMoneyIntoClean(double amount, float percentage);
    float BaseRateValue() const { return baseRateValue; }

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    float dirtyMoneyTotalRate = 0.0f;
    float baseRateValue = 1.0f;
    float secondsToWait = 1.0f;
    double lastAmountOfSeconds = 0.0;
    Subscription loadedSubscription;
};

}  // namespace nw
