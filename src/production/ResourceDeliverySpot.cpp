/*
 * Turns a client's delivery into a job for the next facility and a place for the client in the
 * retrieve line. Receive goes straight on to FinishWork, which hands over at once or starts a
 * coroutine that tries again each frame. The handingOver flag spans that wait: it turns away a
 * second finish and keeps FixedUpdate from running the base work step. HandOver then frees the
 * spot, passes the carried resource on, moves the client and generates the money. DoUpgrades is
 * separate from this flow.
 */
#include "ResourceDeliverySpot.h"

#include <algorithm>

#include <fmt/core.h>

#include "Facility.h"
#include "FinalFacility.h"
#include "LineVariants.h"
#include "StorageFacility.h"
#include "Worker.h"
#include "core/base/ConsumableManager.h"
#include "core/base/Economy.h"
#include "core/base/SavedGame.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "progression/base/UpgradeScreens.h"
#include "services/AnalyticsManager.h"

namespace nw {

void ResourceDeliverySpot::VisitFields(FieldVisitor& v) {
    WorkSpot::VisitFields(v);
    v("storageFacility", storageFacility);
    v("finalFacility", finalFacility);
    v("finishWork", finishWork);
}

void ResourceDeliverySpot::Start() {
    if (!finalFacility) {
        Debug::LogWarning(fmt::format(
            "ResourceDeliverySpot '{}' has no final facility; its clients go home as soon as they deliver.",
            GetGameObject().name));
    }
    ActiveModel(false);
}

void ResourceDeliverySpot::Receive(int amount) {
    WorkSpot::Receive(amount);
    // Stays unavailable until HandOver opens it again, which can be many frames later if there is
    // no room.
    SetAvailable(false);
    currentAmount = amount;
    FinishWork();
}

void ResourceDeliverySpot::FixedUpdate() {
    // The counter's job is done the moment it receives; waiting for room is not work, and counting it
    // as work would finish the same job a second time.
    if (handingOver) {
        UpdateAnimationMultiplier();
        return;
    }
    WorkSpot::FixedUpdate();
}

bool ResourceDeliverySpot::CanHandOver() {
    const FinalFacility* final = finalFacility.Get();
    const Line* retrieve = final != nullptr ? final->retrieveLine.Get() : nullptr;
    // A full retrieve line blocks even when the next facility is ready. A missing retrieve line or
    // next facility counts as room, so it cannot hold the job up.
    if (retrieve != nullptr && retrieve->IsFull()) return false;
    const Facility* facility = parentFacility.Get();
    Facility* next = facility != nullptr ? facility->deliverFacility.Get() : nullptr;
    return next == nullptr || next->HasSpotReady(0.0f);
}

void ResourceDeliverySpot::FinishWork() {
    // One job is handed over once, however often its end is asked for while it waits.
    if (handingOver) return;
    // Set before the check, so it also covers the immediate case; HandOver is what clears it.
    handingOver = true;
    workProgress = 0.0f;
    if (CanHandOver()) {
        HandOver();
        return;
    }
    StartCoroutine(HandOverWhenRoom());
}

Task ResourceDeliverySpot::HandOverWhenRoom() {
    while (!CanHandOver()) co_await NextFrame{};
    HandOver();
}

void ResourceDeliverySpot::HandOver() {
    SetAvailable(true);
    isDuringWorkProcess = false;
    workProgress = 0.0f;
    // Cleared before the client is moved below. Were it still true, a job received during that
    // move would be turned away by FinishWork.
    handingOver = false;
    Facility* facility = parentFacility.Get();
    Facility* next = facility != nullptr ? facility->deliverFacility.Get() : nullptr;
    if (next != nullptr) {
        if (WorkSpot* target = next->ChooseSpot()) target->Receive(carriedResource);
    }
    // Dropped once passed on, so the next job does not hand over this one's resource again.
    carriedResource.reset();
    Line* queue = facility != nullptr ? facility->deliverLine.Get() : nullptr;
    Worker* client = queue != nullptr ? queue->GetWorker() : nullptr;
    FinalFacility* final = finalFacility.Get();
    DeliveryLine* retrieve = final != nullptr ? final->retrieveLine.Get() : nullptr;
    // A place is taken only for a client who fills it, so the retrieve line never counts a ghost.
    if (client != nullptr && retrieve != nullptr) {
        retrieve->ReservePlace();
        retrieve->AddWorker(*client, true);
    } else if (client != nullptr) {
        client->ChangeState(Worker::WorkerState::ReturnToWorkSpot, true);
    }
    currentAmount = 0;
    Economy* economy = Economy::Current();
    if (facility != nullptr && economy != nullptr) {
        const float amount =
            economy->GenerateMoney(Area(), facility->facilityType, GetUpgradeValue(UpgradeType::Gains), 0.0f);
        if (amount != 0.0f) ShowFeedback(amount);
    }
}

void ResourceDeliverySpot::ActiveModel(bool /*withEffect*/) {
    Facility* facility = parentFacility.Get();
    const GameArea* area = Area();
    // The decoration belongs to the facility, and it is left alone until the area is unlocked.
    if (facility != nullptr && area != nullptr && area->IsUnlocked()) facility->ActiveModel(false);
}

void ResourceDeliverySpot::DoUpgrades(int count, UpgradeButton* /*button*/) {
    ConsumableManager* money = ConsumableManager::Instance();
    if (money == nullptr || CheckMaxLevel()) return;
    // A request is raised to at least one level and cut to what is left: with 3 levels left,
    // asking for 10 buys 3 and asking for 0 buys 1.
    const int levels = std::min(std::max(1, count), LevelsLeft());
    Consumable& currency = money->GetConsumable(consumableType());
    const double price = PriceOfLevels(levels);
    // The price covers the whole batch, so a balance that falls short buys no level at all.
    if (!currency.HasEnough(price)) return;
    currency.Consume(price);
    // Raised before the save request and the button refresh, so both come after the new level is
    // in place.
    currentLevel += levels;
    if (SavedGame* save = SavedGame::Current()) save->RequestSave();
    if (UpgradeScreens* upgrades = UpgradeScreens::Current()) upgrades->UpdateAllUpgradeButtons();
    // The counter's decoration follows every level, not only each fifth.
    ActiveModel(false);
    if (ParticleSystem* fx = upgradeFx.Get()) fx->Play();
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    if (analytics == nullptr) return;
    const Facility* facility = parentFacility.Get();
    const GameArea* area = Area();
    // Both numbers count from 1 and are padded to three digits: area 0 and spot index 2 give a
    // name that starts with "Laundry001" and ends with "003". A missing area counts as area 0.
    const std::string name =
        fmt::format("Laundry{:03}:{}_Upgrades:{}{:03}", (area != nullptr ? area->Index() : 0) + 1, "Surface",
                    facility != nullptr ? facility->facilityName : "", index + 1);
    // One event is sent per level, so a batch of 3 is counted as three upgrades.
    for (int i = 0; i < levels; ++i) analytics->FireDesignAnalyticsEvent(name, 1.0f);
}

}  // namespace nw
