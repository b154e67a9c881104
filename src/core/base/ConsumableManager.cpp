/*
 * Holds the balances, fills them from the saved game and runs the periodic SilverCoin tick. Awake
 * subscribes Setup to the load event, and OnDestroy drops that subscription because its callback
 * captures this object. Conversions and ticks change balances through Consumable, which raises the
 * events.
 */
#include "ConsumableManager.h"

#include "core/base/Economy.h"

#include <cmath>

#include "SavedGame.h"
#include "Utilities.h"

namespace nw {

Consumable& ConsumableManager::GetConsumable(ConsumableType type) {
    switch (type) {
        case ConsumableType::Diamond:
            return diamond;
        case ConsumableType::GoldBar:
            return goldBar;
        // SilverCoin and any value outside the enum end here, so a reference is returned in every
        // case.
        default:
            return silverCoin;
    }
}

void ConsumableManager::VisitFields(FieldVisitor& v) {
    v("silverCoin", silverCoin);
    v("goldBar", goldBar);
    v("diamond", diamond);
    v("baseRateValue", baseRateValue);
    v("secondsToWait", secondsToWait, {.min = 0.0});
    v("canIncreaseDirtyMoney", canIncreaseDirtyMoney);
}

void ConsumableManager::Awake() {
    loadedSubscription = SavedGame::SubscribeLoaded(*this, [this] { Setup(); });
}

void ConsumableManager::OnDestroy() {
    loadedSubscription.Reset();
}

void ConsumableManager::Setup() {
    const SavedGame* save = SavedGame::Current();
    if (save == nullptr) return;
    const PlayerData& record = save->Player_Data();
    silverCoin.value = record.silverCoins;
    goldBar.value = record.goldBars;
    diamond.value = record.diamond;
}

double ConsumableManager::DirtyMoneyIntoClean(double amount, float percentage) {
    // Only GoldBar actually taken is converted; checking SilverCoin here would mint money from nothing.
    if (!(goldBar.value >= amount)) return 0.0;
    // The check above uses the same condition as Consume, so the amount is taken in full before
    // anything is credited.
    goldBar.Consume(amount);
    const double credited =
        static_cast<double>(Utilities::CalculatePercentage(static_cast<float>(amount), percentage));
    silverCoin.Increment(credited);
    // The HUD shows the credit as it hears of it.
    if (credited > 0.0) OnMoneyCleaned.Raise(credited);
    return credited;
}

void ConsumableManager::FixedUpdate() {
    const double now = GetEngine().Time().time;
    // The interval must be exceeded, not just reached: with a wait of 1 and a last tick at 10,
    // time 11 does nothing and 11.02 ticks.
    if (now > lastAmountOfSeconds + secondsToWait) {
        const double tick = canIncreaseDirtyMoney ? dirtyMoneyTotalRate : 0.0f;
        silverCoin.Increment(tick);
        if (Economy* economy = Economy::Current(); economy != nullptr && tick != 0.0)
            economy->CountEarnings(nullptr, tick);
        // Restarts from the current time, so a late step delays the next tick and missed intervals
        // are not made up.
        lastAmountOfSeconds = now;
    }
}

}  // namespace nw
