/*
 * Fills a storage from the gold bar balance and spreads that balance over stacks of visuals. Start
 * sets the stored amount from the balance, later increments go through AddToStorage, and
 * StorageBehaviour takes a load out when a spot is ready for it. The stacks are drawn from the
 * balance itself, not from the stored amount, so spending has to trigger a redraw too.
 */
#include "MoneyFacility.h"

#include <cmath>

#include "MoneyLayers.h"
#include "WorkSpot.h"
#include "core/base/ConsumableManager.h"
#include "core/base/Rounding.h"
#include "platform/GameObject.h"

namespace nw {

namespace {
float GoldBars() {
    const ConsumableManager* money = ConsumableManager::Instance();
    return money != nullptr ? static_cast<float>(money->goldBar.value) : 0.0f;
}
}  // namespace

void MoneyFacility::VisitFields(FieldVisitor& v) {
    StorageFacility::VisitFields(v);
    v("moneyLayers", moneyLayers, {.maxLength = 64});
}

int MoneyFacility::MinimumAmount() const {
    const WorkSpot* first = FirstWorkspot();
    if (first == nullptr) return 0;
    return SaturateToInt32(std::trunc(first->GetUpgradeValue(UpgradeType::WorkerCapacity)));
}

int MoneyFacility::IndividualMaxCapacity() const {
    int shown = 0;
    for (const Ref<MoneyLayers>& layer : moneyLayers) {
        if (layer && layer->GetGameObject().ActiveSelf()) ++shown;
    }
    // Integer division: 100 over 3 shown stacks gives 33 each. The test also avoids dividing by
    // zero when none is shown.
    return shown > 0 ? Max_Capacity() / shown : 0;
}

void MoneyFacility::Awake() {
    StorageFacility::Awake();
    incrementSubscription =
        ConsumableManager::OnIncrement.Subscribe(*this, [this](ConsumableType type, double amount) {
            if (type == ConsumableType::GoldBar) AddToStorage(static_cast<float>(amount));
        });
    consumeSubscription = ConsumableManager::OnConsume.Subscribe(*this, [this](ConsumableType type, double) {
        if (type == ConsumableType::GoldBar) UpdateMoneyLayers();
    });
}

void MoneyFacility::OnDestroy() {
    incrementSubscription.Reset();
    consumeSubscription.Reset();
    StorageFacility::OnDestroy();
}

void MoneyFacility::Start() {
    StorageFacility::Start();
    SetAmount(GoldBars());
    UpdateMoneyLayers();
}

void MoneyFacility::AddToStorage(float value) {
    StorageFacility::AddToStorage(value);
    UpdateMoneyLayers();
}

void MoneyFacility::UpdateMoneyLayers() {
    float left = GoldBars();
    const int share = IndividualMaxCapacity();
    for (const Ref<MoneyLayers>& layer : moneyLayers) {
        // Each stack returns what it could not show: with a share of 25, an amount of 60 leaves
        // 35, then 10, then 0.
        if (MoneyLayers* stack = layer.Get()) left = stack->UpdateMoneyVisual(left, share);
    }
}

void MoneyFacility::StorageBehaviour() {
    if (!hasSetup || Current_Amount() < MinimumAmount() || !HasSpotReady(0.0f)) return;
    if (WorkSpot* spot = ChooseSpot()) spot->FinishWork();
    // Takes out the same amount that the first guard required to be in store.
    RemoveFromStorage(static_cast<float>(MinimumAmount()));
}

}  // namespace nw
