#include "ConsumableManager.h"

#include <cmath>

#include "Utilities.h"
#include "core/DataManager.h"
#include "ui/CanvasManager.h"

namespace nw {

Consumable& ConsumableManager::GetConsumable(ConsumableType type) {
    switch (type) {
        case ConsumableType::Diamond:
            return diamond;
        case ConsumableType::GoldBar:
            return goldBar;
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
    loadedSubscription = DataManager::OnLoaded.Subscribe(*this, [this] { Setup(); });
}

void ConsumableManager::OnDestroy() {
    loadedSubscription.Reset();
}

void ConsumableManager::Setup() {
    DataManager* data = DataManager::Instance();
    if (data == nullptr) return;
    const PlayerData& record = data->Player_Data();
    silverCoin.value = record.silverCoins;
    goldBar.value = record.goldBars;
    diamond.value = record.diamond;
}

double ConsumableManager::DirtyMoneyIntoClean(double amount, float percentage) {
    // Only GoldBar actually taken is converted; checking SilverCoin here would mint money from nothing.
    if (!(goldBar.value >= amount)) return 0.0;
    goldBar.Consume(amount);
    const double credited =
        static_cast<double>(Utilities::CalculatePercentage(static_cast<float>(amount), percentage));
    silverCoin.Increment(credited);
    if (credited > 0.0) {
        if (CanvasManager* canvas = CanvasManager::Instance()) canvas->ShowFeedbackText(credited);
        OnMoneyCleaned.Raise(credited);
    }
    return credited;
}

void ConsumableManager::FixedUpdate() {
    const double now = GetEngine().Time().time;
    if (now > lastAmountOfSeconds + secondsToWait) {
        silverCoin.Increment(canIncreaseDirtyMoney ? dirtyMoneyTotalRate : 0.0f);
        lastAmountOfSeconds = now;
    }
}

}  // namespace nw
