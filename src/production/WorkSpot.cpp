/*
 * Runs a station's work cycle and its purchase and upgrades. Receive stores the load and puts the
 * stationed worker to work, FixedUpdate advances workProgress, and FinishWork earns the money and
 * starts a coroutine that waits for room at the next facility. The load then passes to the worker,
 * who walks off; the spot stays unavailable until that worker comes home and ResetWorker reopens
 * it. A breakdown pauses the cycle without losing its progress. DoUpgrades is a separate path that
 * spends currency to raise currentLevel or to unlock the spot.
 */
#include "WorkSpot.h"

#include <cmath>

#include <fmt/core.h>

#include "BrokenMachine.h"
#include "Facility.h"
#include "FloorManager.h"
#include "Line.h"
#include "Worker.h"
#include "camera_input/UIChecker.h"
#include "core/base/ConsumableManager.h"
#include "core/base/Economy.h"
#include "core/base/SavedGame.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "progression/base/BarController.h"
#include "progression/base/UpgradeButton.h"
#include "progression/base/UpgradeScreens.h"
#include "services/AnalyticsManager.h"
#include "ui/base/FeedbackText.h"

namespace nw {

void WorkSpot::VisitFields(FieldVisitor& v) {
    ResourceHolder::VisitFields(v);
    v("worker", worker);
    v("anim", anim);
    v("deliveryPath", deliveryPath);
    v("workerPath", workerPath);
    v("returnPath", returnPath);
    v("resourceSocket", resourceSocket);
    v("characterSocket", characterSocket);
    v("buyFx", buyFx);
    v("upgradeFx", upgradeFx);
    v("brokenFx", brokenFx);
    v("objectToGhost", objectToGhost);
    v("is_Unlocked", is_Unlocked);
    v("feedbackTextPrefab", feedbackTextPrefab);
    v("brokenMachine", brokenMachine);
    v("machineCollider", machineCollider);
    v("models", models, {.maxLength = 64});
    v("intervalToActivateModels", intervalToActivateModels, {.min = 1, .max = 1000});
}

GameArea* WorkSpot::Area() const {
    const Facility* facility = parentFacility.Get();
    return facility != nullptr ? facility->parentArea.Get() : nullptr;
}

// The speed is a product: a base of 2, a Speed upgrade of 1.5 and a tap boost of 2 give 6. A boost
// below 1 counts as 1. Without a facility the result is 0, which WorkTime turns into endless work.
float WorkSpot::MoveSpeed() const {
    const Facility* facility = parentFacility.Get();
    if (facility == nullptr) return 0.0f;
    const GameArea* area = facility->parentArea.Get();
    const float tapBoost = area != nullptr ? std::max(1.0f, area->tapBoost()) : 1.0f;
    return facility->BaseMovementSpeed() * GetUpgradeValue(UpgradeType::Speed) * tapBoost;
}

float WorkSpot::WorkTime() const {
    const Facility* facility = parentFacility.Get();
    const float speed = MoveSpeed();
    // The negated test catches NaN as well as zero and negative speeds. Dividing a step by
    // INFINITY adds 0, so progress in FixedUpdate stands still instead of jumping.
    if (facility == nullptr || !(speed > 0.0f)) return INFINITY;
    return facility->BaseWorkTime() / speed;
}

void WorkSpot::Awake() {
    isAvailable = true;
    if (Worker* stationed = worker.Get()) {
        stationed->Setup(*this);
        if (Transform* socket = characterSocket.Get())
            stationed->GetTransform().SetPosition(socket->Position());
        workerDefaultRot = stationed->GetTransform().LocalEulerAngles();
    }
    floorSubscription = FloorManager::UpdateMachineColliders.Subscribe(*this, [this] { UpdateCollider(); });
}

void WorkSpot::OnDestroy() {
    floorSubscription.Reset();
    ResourceHolder::OnDestroy();
}

void WorkSpot::SetupFacility(Facility& facility) {
    parentFacility = Ref<Facility>(&facility);
}

void WorkSpot::Receive(std::shared_ptr<Resource> resource) {
    carriedResource = std::move(resource);
    isDuringWorkProcess = true;
    if (Worker* stationed = worker.Get()) stationed->ChangeState(Worker::WorkerState::Working, false);
}

void WorkSpot::Receive(int amount) {
    isDuringWorkProcess = true;
    resourceAmount = amount;
    if (Worker* stationed = worker.Get()) stationed->ChangeState(Worker::WorkerState::Working, false);
}

void WorkSpot::EndDelivery() {
    workFinished = false;
    isAvailable = true;
}

// The worker calls this on turning Idle after its return walk. It puts the worker back exactly in
// place and reopens the spot; without a worker just the flags change.
void WorkSpot::ResetWorker() {
    if (Worker* stationed = worker.Get()) {
        if (Transform* socket = characterSocket.Get())
            stationed->GetTransform().SetPosition(socket->Position());
        stationed->GetTransform().SetLocalEulerAngles(workerDefaultRot);
    }
    EndDelivery();
}

bool WorkSpot::IsReady() const {
    // A stationed worker must also be back and Idle; a spot without one goes by isAvailable alone.
    if (const Worker* stationed = worker.Get()) {
        return isAvailable && !workFinished && stationed->CurrentState() == Worker::WorkerState::Idle;
    }
    return isAvailable;
}

WorkSpot* WorkSpot::Choose() {
    // Reserves the spot for the caller, so IsReady refuses the next one until EndDelivery or Fix
    // sets the flag again.
    isAvailable = false;
    return this;
}

bool WorkSpot::AutoRestartCondition() const {
    const Facility* facility = parentFacility.Get();
    // The facility's flag first: it is usually off, and the worker's handle costs a cache miss.
    return facility != nullptr && facility->autoRestart && worker && IsReady();
}

// This puts the worker to work but leaves isDuringWorkProcess unset, so the cycle is ended by the
// worker's FinishWork animation event and not by workProgress. A worker out of Idle also makes
// AutoRestartCondition false, which stops the timer.
void WorkSpot::AutoRestart() {
    timeCount = 0.0f;
    if (Worker* stationed = worker.Get()) stationed->ChangeState(Worker::WorkerState::Working, false);
}

void WorkSpot::UpdateAnimationMultiplier() {
    if (Animator* animator = anim.Get()) animator->SetFloat("Speed_Multiplier", MoveSpeed());
}

void WorkSpot::FixedUpdate() {
    const float step = GetEngine().Time().fixedDeltaTime;
    if (AutoRestartCondition()) {
        // Progress is a share of the whole work time: a step of 0.02 s with a work time of 5 s
        // adds 0.004, so about 250 steps fill it.
        timeCount += step / WorkTime();
        if (timeCount >= 1.0f) AutoRestart();
    }
    UpdateAnimationMultiplier();
    if (isDuringWorkProcess && !isBroken) {
        // Set again on each step because Fix marks the spot available even when a cycle is still
        // running.
        isAvailable = false;
        workProgress += step / WorkTime();
        if (Animator* animator = anim.Get()) animator->SetBool("Working", true);
        if (workProgress >= 1.0f) FinishWork();
    }
}

// Ends the cycle whether the progress, the worker's animation event or a tap asked for it. Money
// is earned on each call, so callers must not end the same cycle twice.
void WorkSpot::FinishWork() {
    isDuringWorkProcess = false;
    workFinished = true;
    isAvailable = false;
    workProgress = 0.0f;
    Facility* facility = parentFacility.Get();
    Economy* economy = Economy::Current();
    if (facility != nullptr && economy != nullptr) {
        const GameArea* area = Area();
        const float gains = GetUpgradeValue(UpgradeType::Gains);
        const float amount = economy->GenerateMoney(area, facility->facilityType, gains, 0.0f);
        if (amount != 0.0f) ShowFeedback(amount);
        const float divideQualityLevelBy = economy->DivideQualityLevelBy();
        // The load keeps a quality bonus from this step: gains of 2, a divisor of 4 and base gains
        // of 50 add 2 / 4 * 50 / 100 = 0.25. Gains of 1 or less add nothing, and a divisor of 0 is
        // skipped.
        if (carriedResource && gains > 1.0f && divideQualityLevelBy != 0.0f) {
            carriedResource->finalBonusAdder +=
                gains / divideQualityLevelBy * economy->GetBaseGains(area, facility->facilityType) / 100.0f;
        }
    }
    if (Animator* animator = anim.Get()) animator->SetBool("Working", false);
    StartCoroutine(WaitForAvailability());
    if (facility != nullptr && facility->MarkFirstWorkspotCompleted()) OnFirstWorkCompleted();
}

Task WorkSpot::WaitForAvailability() {
    co_await WaitForRoomThenHandOver(&Facility::deliverLine);
}

Task WorkSpot::WaitForRoomThenHandOver(Ref<Line> Facility::*queue) {
    // Re-read through the handles after every frame: the chain may lose a facility while this waits.
    const auto next = [this]() -> Facility* {
        const Facility* facility = parentFacility.Get();
        return facility != nullptr ? facility->deliverFacility.Get() : nullptr;
    };
    // The kind of wait is chosen once, at the start: a queue is waited on until it is not full, a
    // facility without one until a spot is ready. If the target is missing or goes away meanwhile,
    // the wait ends and the hand-over happens anyway.
    if (Facility* target = next(); target != nullptr && (target->*queue)) {
        while (true) {
            target = next();
            const Line* line = target != nullptr ? (target->*queue).Get() : nullptr;
            if (line == nullptr || !line->IsFull()) break;
            co_await NextFrame{};
        }
    } else if (target != nullptr) {
        while (true) {
            target = next();
            if (target == nullptr || target->HasSpotReady(0.0f)) break;
            co_await NextFrame{};
        }
    }
    OnDeliverSpotAvailable();
}

void WorkSpot::OnDeliverSpotAvailable() {
    // The spot drops its own reference after passing the load on, so the next cycle cannot hand it
    // over again. With no worker the load is simply let go.
    if (Worker* stationed = worker.Get()) stationed->GetResourceFromWorkSpot(carriedResource);
    carriedResource.reset();
}

void WorkSpot::Break() {
    if (isBroken) return;
    if (!BreaksOnRoll(GetEngine().GetRandom().Range(0.0f, 100.0f))) return;
    isBroken = true;
    isAvailable = false;
    if (ParticleSystem* fx = brokenFx.Get()) fx->Play();
    if (BrokenMachine* marker = brokenMachine.Get()) marker->ShowBrokenMachineButton();
    UpdateCollider();
}

// Rolls under 90 leave the spot whole, and a completion ratio above 90 narrows the range further:
// at 96 a roll of 95 does nothing and 97 breaks it. At 50 the limit of 90 decides.
bool WorkSpot::BreaksOnRoll(float roll) const {
    return roll >= 90.0f && roll > GetCompletionRatio();
}

void WorkSpot::Fix() {
    isBroken = false;
    isAvailable = true;
    if (ParticleSystem* fx = brokenFx.Get()) fx->Stop();
    if (BrokenMachine* marker = brokenMachine.Get()) marker->HideBrokenMachineButton();
    UpdateCollider();
}

void WorkSpot::OnTap() {
    if (isBroken && !UIChecker::IsOverUI()) Fix();
}

void WorkSpot::UpdateCollider() {
    if (Collider* collider = machineCollider.Get()) collider->SetEnabled(isBroken);
}

void WorkSpot::ShowFeedback(float value) {
    if (value == 0.0f) return;
    if (FeedbackText* text = feedbackTextPrefab.Get()) text->SetFeedbackText(value);
}

void WorkSpot::Setup() {
    ActiveModel(false);
}

void WorkSpot::ActiveModel(bool /*withEffect*/) {
    if (models.empty()) return;
    // Level 7 with an interval of 5 gives 1.4, so models 0 and 1 are shown; level 5 gives exactly
    // 1 and shows model 0 alone. Nothing is hidden again here, so a shown model stays.
    const double x =
        static_cast<double>(currentLevel) / static_cast<double>(std::max(1, intervalToActivateModels));
    if (x <= 0.0) return;
    for (std::size_t shown = 0; shown < models.size() && x > static_cast<double>(shown); ++shown) {
        if (GameObject* model = models[shown].Get()) model->SetActive(true);
    }
}

std::string WorkSpot::DesignEventName(std::string_view format) const {
    const Facility* facility = parentFacility.Get();
    const GameArea* area = Area();
    // {1} is the name of floor type 0: spots of every floor report as the surface.
    return fmt::format(fmt::runtime(format), (area != nullptr ? area->Index() : 0) + 1, "Surface",
                       facility != nullptr ? facility->facilityName : std::string(), index + 1);
}

float WorkSpot::PriceOfLevel(int level) const {
    return Upgradable::PriceOfLevel(level) * static_cast<float>(index + 1);
}

int WorkSpot::UpgradablePrice() {
    Facility* facility = parentFacility.Get();
    if (facility == nullptr) return 1000;
    const Economy* economy = Economy::Current();
    return facility->GetWorkerSpotPrice(economy != nullptr ? economy->GetWorkSpotsValues() : nullptr, index);
}

void WorkSpot::DoUpgrades(int count, UpgradeButton* button) {
    Facility* facility = parentFacility.Get();
    ConsumableManager* money = ConsumableManager::Instance();
    if (money == nullptr) return;
    const GameArea* area = Area();
    const int areaIndex = area != nullptr ? area->Index() : 0;
    const auto eventName = [this](std::string_view format) { return DesignEventName(format); };
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    UpgradeScreens* upgrades = UpgradeScreens::Current();

    if (is_Unlocked) {
        if (CheckMaxLevel()) return;
        // A request for more levels than are left is cut down: 10 asked with 3 left buys 3 and
        // pays for 3. The price covers the lot, and a player who lacks it gets none of them.
        const int levels = std::min(std::max(1, count), LevelsLeft());
        Consumable& currency = money->GetConsumable(consumableType());
        const double price = PriceOfLevels(levels);
        if (!currency.HasEnough(price)) return;
        currency.Consume(price);
        const int before = currentLevel;
        currentLevel += levels;
        if (SavedGame* save = SavedGame::Current()) save->RequestSave();
        if (upgrades != nullptr) upgrades->UpdateAllUpgradeButtons();
        // A new model shows each time the level passes a multiple of the interval.
        const int interval = std::max(1, intervalToActivateModels);
        if (currentLevel / interval != before / interval) ActiveModel(true);
        if (ParticleSystem* fx = upgradeFx.Get()) fx->Play();
        SavedGame* save = SavedGame::Current();
        const Economy* economy = Economy::Current();
        // The counters and events go level by level, as if each level had been bought alone.
        for (int i = 0; i < levels; ++i) {
            if (analytics != nullptr)
                analytics->FireDesignAnalyticsEvent(eventName("Laundry{:03}:{}_Upgrades:{}{:03}"), 1.0f);
            if (save != nullptr && areaIndex == 2) {
                // Counting one at a time keeps a bulk purchase from jumping over the equality:
                // from 8, five levels pass 9, 10, 11, 12 and 13, and the event fires at 10.
                if (++save->Player_Data().L3_UpgradeCount == 10 && analytics != nullptr) {
                    analytics->FireOrcaAnalyticsEvent(AnalyticType::Complete, 5, "Level", 5);
                }
            }
            if (save != nullptr && areaIndex == 1) {
                if (++save->Player_Data().L2_UpgradeCount ==
                    (economy != nullptr ? economy->MinUpgradesToAppReview() : 10)) {
                    save->ShowReviewPrompt();
                }
            }
        }
        return;
    }

    if (facility == nullptr) return;
    // A spawner unlocks 0.8 s after the purchase: until then this spot is already paid for, and a
    // facility with nothing left to unlock takes no money.
    const int unlocked = facility->Worker_Amount();
    // With 2 workers and 1 unlock pending, committed is 3: index 2 is already paid for and
    // refused, while index 3 can be bought if the facility has more than 3 spots.
    const int committed = unlocked + facility->PendingUnlocks();
    if (committed >= static_cast<int>(facility->workSpots.size()) || (index >= unlocked && index < committed))
        return;
    const Economy* economy = Economy::Current();
    const WorkSpotsValues* values = economy != nullptr ? economy->GetWorkSpotsValues() : nullptr;
    if (!money->silverCoin.HasEnough(facility->GetWorkerSpotPrice(values, index))) return;
    facility->AddNewWorker(1);
    if (SpotUnlockScreen* screen = facility->facilityUpgradesScreen.Get()) screen->ActiveNextButton();
    money->silverCoin.Consume(facility->GetWorkerSpotPrice(values, index));
    if (SavedGame* save = SavedGame::Current()) save->RequestSave();
    if (button != nullptr) {
        if (BarController* bar = button->barController.Get()) {
            bar->LightBarSlices(static_cast<float>(currentLevel), CheckMaxLevel());
            bar->SetBarLevel(currentLevel);
        }
    }
    if (upgrades != nullptr) upgrades->UpdateAllUpgradeButtons();
    if (analytics != nullptr)
        analytics->FireDesignAnalyticsEvent(eventName("Laundry{:03}:{}_Buy:{}{:03}"), 1.0f);
}

}  // namespace nw
