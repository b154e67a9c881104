/*
 * Runs three kinds of money spot. MoneySpot and NegotiationSpot each keep one total shared by
 * their instances: a finished load zeroes it, SetupFacility adds to it through Init, and a bought
 * level swaps the old contribution for the new one and raises OnUpgrade. The load has to come
 * before the setup, or the reset would wipe what Init added. NegotiationSpot and MoneyLaundrySpot
 * also process deliveries: Receive stores the amount, and FinishWork turns it into money, counts
 * the earnings and ends the delivery.
 */
#include "MoneySpots.h"

#include <cmath>

#include <fmt/core.h>

#include "Facility.h"
#include "MoneyFacility.h"
#include "StorageFacility.h"
#include "Worker.h"
#include "core/base/ConsumableManager.h"
#include "core/base/Economy.h"
#include "core/base/SavedGame.h"
#include "platform/Animator.h"
#include "platform/Debug.h"
#include "platform/ParticleSystem.h"
#include "progression/base/UpgradeScreens.h"
#include "services/AnalyticsManager.h"

namespace nw {

namespace {
// The numeric fields are padded with zeros to three digits, so 7 is written 007.
constexpr const char* kUpgradeEvent = "Laundry{:03}:{}_Upgrades:{}{:03}";

void RefreshButtons() {
    if (UpgradeScreens* upgrades = UpgradeScreens::Current()) upgrades->UpdateAllUpgradeButtons();
}

void RequestSave() {
    if (SavedGame* save = SavedGame::Current()) save->RequestSave();
}
}  // namespace

// --- MoneySpot -----------------------------------------------------------------------------------

void MoneySpot::VisitFields(FieldVisitor& v) {
    StorageSpot::VisitFields(v);
    v("moneyFacility", moneyFacility);
}

void MoneySpot::Awake() {
    StorageSpot::Awake();
    // The totals live as long as the engine; a scene loaded again (after an ascension) counts anew,
    // or the missions would see every vault twice. Loads end before any spot adds itself.
    loadedSubscription = SavedGame::SubscribeLoaded(*this, [] { totalCapacity.Set(0.0f); });
}

void MoneySpot::OnDestroy() {
    loadedSubscription.Reset();
    StorageSpot::OnDestroy();
}

void MoneySpot::SetupFacility(Facility& facility) {
    StorageSpot::SetupFacility(facility);
    Init();
}

void MoneySpot::Init() {
    // Only the spot with index 0 contributes; the others raise the event with the total unchanged.
    if (index == 0) totalCapacity.Set(totalCapacity.Get() + GetUpgradeValue(UpgradeType::Capacity));
    const float total = totalCapacity.Get();
    OnUpgrade.Raise(total);
    Debug::Log(fmt::format("CAPACITY {}", total));
}

void MoneySpot::OnDeliverSpotAvailable() {
    StorageSpot::OnDeliverSpotAvailable();
    Facility* facility = parentFacility.Get();
    Facility* next = facility != nullptr ? facility->deliverFacility.Get() : nullptr;
    // Without a next facility, null is passed on instead of a spot.
    if (Worker* carrier = worker.Get())
        carrier->SpotToDeliver(next != nullptr ? next->ChooseSpot() : nullptr);
}

void MoneySpot::DoUpgrades(int count, UpgradeButton* /*button*/) {
    bool bought = false;
    // A count of 0 or less still tries one purchase. The first one that fails ends the loop and
    // keeps the levels already bought.
    for (int i = 0; i < std::max(1, count); ++i) {
        const int before = StorageLevel();
        // Read before buying, so that the old share can be taken out of the total: with 500 in
        // total and a step from 100 to 120, the total goes to 400 and then to 520.
        const float oldCapacity = GetUpgradeValue(UpgradeType::Capacity);
        if (!BuyOneLevel()) break;
        bought = true;
        totalCapacity.Set(totalCapacity.Get() - oldCapacity);
        RefreshButtons();
        // As at a storage, only the level this purchase brought the treasury's first spot to counts.
        const int level = StorageLevel();
        if (level != before) {
            // Level 10 passes both tests and brings a model and a worker; level 5 brings only the
            // model, level 4 only the worker.
            if (level % 5 == 0) {
                if (StorageFacility* storage = storageFacility.Get()) storage->ActiveModel(true);
            }
            if (level % 2 == 0) {
                if (Facility* facility = parentFacility.Get()) facility->AddNewWorker(1);
            }
        }
        FireUpgradeEvent();
        totalCapacity.Set(totalCapacity.Get() + GetUpgradeValue(UpgradeType::Capacity));
        OnUpgrade.Raise(totalCapacity.Get());
    }
    // One save request covers the whole batch, while OnUpgrade is raised for each level.
    if (bought) RequestSave();
}

// --- NegotiationSpot -----------------------------------------------------------------------------

void NegotiationSpot::Awake() {
    WorkSpot::Awake();
    // See MoneySpot::Awake: a new scene counts its faithful anew.
    loadedSubscription = SavedGame::SubscribeLoaded(*this, [] { totalMafiaPopulation.Set(0.0f); });
}

void NegotiationSpot::OnDestroy() {
    loadedSubscription.Reset();
    WorkSpot::OnDestroy();
}

float NegotiationSpot::DirtyMoneyRateValue() const {
    const ConsumableManager* money = ConsumableManager::Instance();
    const Facility* facility = parentFacility.Get();
    const WorkSpot* first = facility != nullptr ? facility->FirstWorkspot() : nullptr;
    // Without a manager the rate is a neutral 1; without a first spot, this altar's own upgrade
    // value is used below.
    const float rate = money != nullptr ? money->BaseRateValue() : 1.0f;
    return rate * (first != nullptr ? *first : static_cast<const WorkSpot&>(*this))
                      .GetUpgradeValue(UpgradeType::Quantitative);
}

void NegotiationSpot::SetupFacility(Facility& facility) {
    WorkSpot::SetupFacility(facility);
    Init();
}

void NegotiationSpot::Init() {
    // Three altars set up in order, the first at level 4, bring the total to 9, then 14, then 19.
    float total = totalMafiaPopulation.Get() + 5.0f;
    if (index == 0) total += static_cast<float>(currentLevel);
    totalMafiaPopulation.Set(total);
    OnUpgrade.Raise(total);
    Debug::Log(fmt::format("MAFIA POPULATION {}", total));
}

void NegotiationSpot::Receive(int amount) {
    WorkSpot::Receive(amount);
    currentAmount = amount;
}

void NegotiationSpot::FinishWork() {
    isDuringWorkProcess = false;
    SetWorkFinished(true);
    SetAvailable(false);
    workProgress = 0.0f;
    if (Animator* animator = anim.Get()) animator->SetBool("Working", false);
    const float multiply = GetUpgradeValue(UpgradeType::gainsMultiply);
    // The product is a percentage still to be divided by 100. The clamp to 2e9 either way keeps
    // the cast within a 32-bit int, since converting an out-of-range double is undefined.
    const double scaled = std::trunc(static_cast<double>(multiply) * currentAmount);
    // Both divisions truncate: 250 at 15 % pays 250 + 37.
    currentAmount += static_cast<int>(std::clamp(scaled, -2e9, 2e9)) / 100;
    if (ConsumableManager* money = ConsumableManager::Instance()) {
        money->silverCoin.Increment(static_cast<double>(currentAmount));
        // Counts the amount with the bonus already in it, the same figure that was credited as
        // coins.
        if (Economy* economy = Economy::Current()) economy->CountEarnings(Area(), currentAmount);
    }
    if (currentAmount != 0) ShowFeedback(static_cast<float>(currentAmount));
    if (Worker* priest = worker.Get()) priest->ChangeState(Worker::WorkerState::Idle, true);
    EndDelivery();
}

void NegotiationSpot::DoUpgrades(int count, UpgradeButton* /*button*/) {
    ConsumableManager* money = ConsumableManager::Instance();
    if (money == nullptr || !is_Unlocked) return;
    bool bought = false;
    for (int i = 0; i < std::max(1, count); ++i) {
        // Tested before the price is taken, so an altar at its maximum level pays nothing.
        if (CheckMaxLevel()) break;
        Consumable& currency = money->GetConsumable(consumableType());
        // Asked anew on each pass, before the level rises, so each level is paid at the price
        // valid when it is bought.
        const double price = GetUpgradePrice();
        if (!currency.HasEnough(price)) break;
        currency.Consume(price);
        bought = true;
        const float oldLevel = static_cast<float>(currentLevel);
        // The old level goes out here and the new one comes in below: a total of 40 at level 4
        // becomes 36, then 41.
        totalMafiaPopulation.Set(totalMafiaPopulation.Get() - oldLevel);
        ++currentLevel;
        RefreshButtons();
        // The lower bound of 1 prevents a modulo by zero; an interval of 0 or less then calls
        // ActiveModel at every level.
        if (currentLevel % std::max(1, intervalToActivateModels) == 0) ActiveModel(true);
        if (ParticleSystem* fx = upgradeFx.Get()) fx->Play();
        if (AnalyticsManager* analytics = AnalyticsManager::Instance())
            analytics->FireDesignAnalyticsEvent(DesignEventName(kUpgradeEvent), 1.0f);
        const float total = totalMafiaPopulation.Get() + static_cast<float>(currentLevel);
        totalMafiaPopulation.Set(total);
        OnUpgrade.Raise(total);
    }
    if (bought) RequestSave();
}

// --- MoneyLaundrySpot ----------------------------------------------------------------------------

void MoneyLaundrySpot::VisitFields(FieldVisitor& v) {
    WorkSpot::VisitFields(v);
    v("moneyFacility", moneyFacility);
}

void MoneyLaundrySpot::Receive(int amount) {
    WorkSpot::Receive(amount);
    SetAvailable(false);
    currentAmount = amount;
}

void MoneyLaundrySpot::FinishWork() {
    isDuringWorkProcess = false;
    SetWorkFinished(true);
    SetAvailable(false);
    workProgress = 0.0f;
    if (Animator* animator = anim.Get()) animator->SetBool("Working", false);
    if (ConsumableManager* money = ConsumableManager::Instance()) {
        // The manager returns what it credited, and that figure, not the amount brought in, is
        // counted and shown.
        const double credited = money->DirtyMoneyIntoClean(static_cast<double>(currentAmount),
                                                           GetUpgradeValue(UpgradeType::Gains));
        if (Economy* economy = Economy::Current()) economy->CountEarnings(Area(), credited);
        if (credited != 0.0) ShowFeedback(static_cast<float>(credited));
    }
    // Reached with or without a ConsumableManager, so the delivery ends either way.
    EndDelivery();
}

}  // namespace nw
