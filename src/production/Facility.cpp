/*
 * Manages a row of work spots for one production step: which are unlocked, which is handed to the
 * next worker, and when one breaks. The row is set up either from a save through
 * InitializeWorkSpots or from the scene's active spots in Start, and hasSetup tells the two apart.
 * Purchases then go through UnlockOneSpot, which raises workerAmount and moves the ghost on. That
 * count doubles as the position of the next spot to unlock, so unlocked spots are expected to fill
 * the front of the row.
 */
#include "Facility.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "FinalResourceForm.h"
#include "GhostSpot.h"
#include "Line.h"
#include "Resource.h"
#include "WorkSpot.h"
#include "Worker.h"
#include "camera_input/CameraController.h"
#include "core/base/ConsumableManager.h"
#include "core/base/Economy.h"
#include "core/base/Rounding.h"
#include "core/base/SavedGame.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/ParticleSystem.h"
#include "platform/Renderer.h"
#include "progression/base/GlobalUpgrade.h"
#include "progression/base/UpgradeHost.h"
#include "ui/base/HeadsUpDisplay.h"

namespace nw {

namespace {
constexpr Color kGhostUnavailable{0.5f, 0.5f, 0.7f, 0.5f};
constexpr Color kGhostAvailable{0.0f, 1.0f, 0.0f, 0.5f};
}  // namespace

void Facility::VisitFields(FieldVisitor& v) {
    v("facilityName", facilityName, {.maxLength = 256});
    v("icon", icon, {.maxLength = 256});
    v("facilityType", facilityType);
    v("workSpots", workSpots, {.maxLength = 256});
    v("deliverLine", deliverLine);
    v("specialDeliveryLine", specialDeliveryLine);
    v("deliverFacility", deliverFacility);
    v("addNewSpotButton", addNewSpotButton);
    v("autoRestart", autoRestart);
    v("facilityUpgradesScreen", facilityUpgradesScreen);
    v("facilityCollider", facilityCollider);
    v("baseWorkTime", baseWorkTime, {.min = 0.0});
    v("baseMovementSpeed", baseMovementSpeed, {.min = 0.0});
    v("timeToBreakMachine", timeToBreakMachine, {.min = 0.0});
    v("brokenSpotMaxAmount", brokenSpotMaxAmount, {.min = 0, .max = 256});
    v("model1", model1);
    v("model2", model2);
}

bool Facility::Is_Fully_Unlocked() const {
    // Compares with the number of slots, including slots whose reference is empty; UnlockOneSpot
    // counts those too, so the two can meet.
    return workerAmount == static_cast<int>(workSpots.size());
}

SpotPurchaseButton* Facility::GetAddNewSpotButton() const {
    return addNewSpotButton.Get();
}

WorkSpot* Facility::FirstWorkspot() const {
    return workSpots.empty() ? nullptr : workSpots.front().Get();
}

void Facility::Awake() {
    if (Line* line = deliverLine.Get()) line->AssignFacility(*this);
    if (Line* line = specialDeliveryLine.Get()) line->AssignFacility(*this);
    // Counted now, not only in Start: a save between an area's unlock and this facility's first frame
    // must record the workers the scene gives it.
    if (!hasSetup) workerAmount = CountSceneWorkers();
}

// Counts active spots wherever they stand in the row; empty references and inactive objects add
// nothing.
int Facility::CountSceneWorkers() const {
    int unlocked = 0;
    for (const Ref<WorkSpot>& spot : workSpots) {
        if (spot && spot->GetGameObject().ActiveSelf()) ++unlocked;
    }
    return unlocked;
}

void Facility::WarnOfShortQueue() const {
    const Facility* next = deliverFacility.Get();
    const Line* queue = next != nullptr ? next->deliverLine.Get() : nullptr;
    if (queue == nullptr) return;
    // A spot counts as a feeder only if it has a worker. Five feeders for four places cause the
    // warning, four for four do not, and nothing is changed either way.
    const auto feeders = std::count_if(workSpots.begin(), workSpots.end(),
                                       [](const Ref<WorkSpot>& s) { return s && s->worker; });
    // Walkers that keep no place on their way overfill a queue with fewer places than them.
    if (feeders > queue->Count()) {
        Debug::LogWarning(
            fmt::format("Facility '{}' has {} workers for the queue of '{}', which has {} places; the others "
                        "wait for room.",
                        GetGameObject().name, feeders, next->GetGameObject().name, queue->Count()));
    }
}

void Facility::Start() {
    WarnOfShortQueue();
    // Positions are written on both setup paths, before any spot is set up or initialised below.
    for (std::size_t i = 0; i < workSpots.size(); ++i) {
        if (WorkSpot* spot = workSpots[i].Get()) spot->index = static_cast<int>(i);
    }
    // No save has set up the row, so the scene decides: spots active now become unlocked and are
    // counted. Inactive spots are still tied to this facility, ready for a later purchase.
    if (!hasSetup) {
        int unlocked = 0;
        for (const Ref<WorkSpot>& ref : workSpots) {
            WorkSpot* spot = ref.Get();
            if (spot == nullptr) continue;
            spot->SetupFacility(*this);
            if (spot->GetGameObject().ActiveSelf()) {
                spot->is_Unlocked = true;
                ++unlocked;
            }
        }
        workerAmount = unlocked;
        hasSetup = true;
        SetWorkSpotsGhost();
        if (SpotPurchaseButton* button = addNewSpotButton.Get()) button->Setup(*this);
        return;
    }
    // The row was set up before this first frame, so its spots are only initialised here, and only
    // if the area is already unlocked.
    const GameArea* area = parentArea.Get();
    if (area != nullptr && area->IsUnlocked()) {
        for (const Ref<WorkSpot>& spot : workSpots) {
            if (spot) spot->Init();
        }
    }
}

void Facility::InitializeWorkSpots(int unlockedWorkers) {
    const int spots = static_cast<int>(workSpots.size());
    // A saved count may not fit the present row: 9 with 6 spots becomes 6, and -1 becomes 0. Later
    // code uses this count as an index, so it has to stay within the row.
    workerAmount = std::clamp(unlockedWorkers, 0, spots);
    if (workerAmount != unlockedWorkers) {
        Debug::LogWarning(fmt::format("Facility '{}': the save unlocks {} spots of {}; using {}.",
                                      GetGameObject().name, unlockedWorkers, spots, workerAmount));
    }
    for (std::size_t i = 0; i < workSpots.size(); ++i) {
        WorkSpot* spot = workSpots[i].Get();
        if (spot == nullptr) continue;
        spot->parentFacility = Ref<Facility>(this);
        // The first workerAmount slots are unlocked: a count of 3 activates positions 0, 1 and 2.
        // Spots behind them are not switched off here.
        if (static_cast<int>(i) < workerAmount) {
            spot->GetGameObject().SetActive(true);
            spot->is_Unlocked = true;
        }
    }
    // Runs after the loop because it picks the ghost from the is_Unlocked flags just written.
    // Setting hasSetup afterwards keeps Awake and Start from replacing the saved count with the
    // scene's.
    SetWorkSpotsGhost();
    hasSetup = true;
    if (SpotPurchaseButton* button = addNewSpotButton.Get()) button->Setup(*this);
}

void Facility::AssignDeliveryLine(Worker& deliverer) {
    Line* line = deliverLine.Get();
    if (line == nullptr) return;
    // A walker that kept no place on its way waits at the end of its path while every place is
    // taken: it arrives there again each step and joins as soon as one frees.
    if (static_cast<int>(line->WorkersInLine().size()) >= line->Count()) return;
    line->AddWorker(deliverer, false);
}

void Facility::AssignSpecialDeliveryLine(Worker& deliverer) {
    if (Line* line = specialDeliveryLine.Get()) {
        line->AddWorker(deliverer, false);
    } else {
        // Without a special line the deliverer uses the ordinary one, where it joins only if a
        // place is free.
        AssignDeliveryLine(deliverer);
    }
}

bool Facility::HasSpotReady(float /*value*/) {
    return std::any_of(workSpots.begin(), workSpots.end(),
                       [](const Ref<WorkSpot>& s) { return s && s->IsReady(); });
}

WorkSpot* Facility::ChooseSpot() {
    for (const Ref<WorkSpot>& ref : workSpots) {
        // Slot order decides between several ready spots: with positions 1 and 3 ready, position 1
        // is chosen.
        if (WorkSpot* spot = ref.Get(); spot != nullptr && spot->IsReady()) return spot->Choose();
    }
    return nullptr;
}

void Facility::EndIndividualWork() {
    for (const Ref<WorkSpot>& ref : workSpots) {
        if (WorkSpot* spot = ref.Get(); spot != nullptr && spot->IsReady()) {
            spot->FinishWork();
            return;
        }
    }
}

void Facility::EndAllWork() {
    for (const Ref<WorkSpot>& ref : workSpots) {
        const WorkSpot* spot = ref.Get();
        if (spot == nullptr || !spot->CarriedResource()) continue;
        // The final form is reached through the carried resource; a spot whose resource has none
        // is passed over.
        if (FinalResourceForm* form = spot->CarriedResource()->sarcophagus.Get()) form->TriggerEndCycle();
    }
}

void Facility::OnFirstInDeliveryLine(Worker& /*firstInLine*/, Line& /*line*/) {}

void Facility::AdvanceDeliveryLine() {
    if (Line* line = deliverLine.Get()) line->AdvanceLine();
}

int Facility::GetWorkerSpotPrice(const WorkSpotsValues* /*values*/, int /*spotIndex*/) {
    const UpgradeHost* host = UpgradeHost::Current();
    GlobalUpgrade* global = host != nullptr ? host->GlobalUpgrades() : nullptr;
    // Both parameters are ignored: the price comes from the global upgrade alone, and is 0 when
    // there is no upgrade host or no global upgrade. Otherwise the fraction is dropped, so 149.9
    // costs 149.
    if (global == nullptr) return 0;
    return SaturateToInt32(std::trunc(global->GetUpgradableValue(UpgradeType::WorkerAmount)));
}

bool Facility::CanBreakWorkspot() {
    const auto broken = std::count_if(workSpots.begin(), workSpots.end(),
                                      [](const Ref<WorkSpot>& s) { return s && s->Is_Broken(); });
    // The test is strict, leaving room for one more: with a maximum of 2, one broken spot allows
    // another break and two do not.
    return broken < brokenSpotMaxAmount;
}

// Asking also marks: the first call returns false and sets the flag, later calls return true.
// MarkFirstWorkspotCompleted shares the flag with the opposite answer, so whichever of the two
// runs first uses up the first time for both.
bool Facility::HasAWorkspotFinishedWork() {
    if (firstWorkspotCompleted) return true;
    firstWorkspotCompleted = true;
    return false;
}

bool Facility::MarkFirstWorkspotCompleted() {
    if (firstWorkspotCompleted) return false;
    firstWorkspotCompleted = true;
    return true;
}

void Facility::SetWorkSpotsGhost() {
    for (const Ref<WorkSpot>& ref : workSpots) {
        WorkSpot* spot = ref.Get();
        if (spot == nullptr) continue;
        // Spots already bought lose their ghost as the loop passes them. The loop ends at the
        // first locked spot, so at most one ghost is switched on per call and the ghosts behind it
        // are left as they are.
        if (spot->is_Unlocked) {
            if (GameObject* ghost = spot->objectToGhost.Get()) ghost->SetActive(false);
            continue;
        }
        if (GameObject* ghost = spot->objectToGhost.Get()) {
            ghost->SetActive(true);
            ghostSpot = Ref<WorkSpot>(spot);
        }
        WorkSpot* ghostOf = ghostSpot.Get();
        GameObject* ghost = ghostOf != nullptr ? ghostOf->objectToGhost.Get() : nullptr;
        if (ghost == nullptr) return;
        if (const GhostSpot* marker = ghost->GetComponent<GhostSpot>()) {
            // The renderers are kept so that CheckGhostSpotcolor can recolour the ghost each fixed
            // step without searching for them again.
            mesh = marker->objects;
        } else {
            Debug::LogWarning(fmt::format("Facility '{}': ghost '{}' has no GhostSpot; it is not coloured.",
                                          GetGameObject().name, ghost->name));
        }
        return;
    }
}

void Facility::CheckGhostSpotcolor() {
    if (mesh.empty()) return;
    // The ghost turns green only if a spot is left to buy and the silver suffices; without a
    // ConsumableManager it shows as unavailable. Checking every fixed step lets the colour follow
    // the player's money.
    bool available = !Is_Fully_Unlocked();
    if (available) {
        const Economy* economy = Economy::Current();
        ConsumableManager* money = ConsumableManager::Instance();
        const int price =
            GetWorkerSpotPrice(economy != nullptr ? economy->GetWorkSpotsValues() : nullptr, workerAmount);
        available = money != nullptr && money->silverCoin.HasEnough(price);
    }
    for (const Ref<MeshRenderer>& renderer : mesh) {
        if (MeshRenderer* r = renderer.Get())
            r->GetMaterial().SetColor("_BaseColor", available ? kGhostAvailable : kGhostUnavailable);
    }
}

void Facility::FixedUpdate() {
    CheckGhostSpotcolor();
    BreakdownCountdown(GetEngine().Time().fixedDeltaTime);
}

void Facility::BreakdownCountdown(float step) {
    // A maximum of 0 turns breakdowns off, and the counter then does not advance.
    if (brokenSpotMaxAmount == 0) return;
    breakCounter += step;
    if (breakCounter < timeToBreakMachine) return;
    // Reset before the checks below, so an attempt that finds nothing to break is not repeated
    // next step but waits a whole timeToBreakMachine again.
    breakCounter = 0.0f;
    // With no spot unlocked there is nothing to break; a random pick would hit a locked or missing spot.
    if (workerAmount <= 0 || workSpots.empty() || !CanBreakWorkspot()) return;
    // The bound limits the pick to the unlocked front of the row: with 3 of 6 spots unlocked it is
    // 3. The smaller of the two sizes also keeps the index inside the vector.
    const int k =
        GetEngine().GetRandom().Range(0, std::min(workerAmount, static_cast<int>(workSpots.size())));
    if (WorkSpot* spot = workSpots[static_cast<std::size_t>(k)].Get()) spot->Break();
}

void Facility::UnlockOneSpot() {
    if (workerAmount >= static_cast<int>(workSpots.size())) return;
    // The count is the zero-based position of the next spot: with 3 unlocked, position 3 is the
    // fourth. An empty slot unlocks nothing but is still counted below, so a later call can reach
    // the spot behind it.
    if (WorkSpot* spot = workSpots[static_cast<std::size_t>(workerAmount)].Get()) {
        spot->GetGameObject().SetActive(true);
        spot->is_Unlocked = true;
        if (ParticleSystem* fx = spot->buyFx.Get()) fx->Play();
    }
    workerAmount += 1;
    // The count and the unlocked flag are updated before the display, the ghost and the area are
    // told, so whatever these read from the facility is already the new state.
    if (HeadsUpDisplay* hud = HeadsUpDisplay::Current()) hud->UpdateWorkerText();
    SetWorkSpotsGhost();
    if (SavedGame::HapticsOn()) GetEngine().GetHaptics().Pulse(HapticType::MediumImpact);
    if (GameArea* area = parentArea.Get()) area->CheckAreaCompletion();
}

void Facility::AddNewWorker(int workers) {
    if (workerAmount >= static_cast<int>(workSpots.size())) return;
    // A request larger than the row is cut short by the check in UnlockOneSpot: asking for 3 with
    // one spot left unlocks one. Zero or a negative number unlocks nothing.
    for (int i = 0; i < workers; ++i) UnlockOneSpot();
}

Task Facility::UnlockWithCameraFocus() {
    // Guards the index, since a full row has no next spot to show. Without a camera or a spot the
    // focus is skipped, but the wait still takes place.
    if (workerAmount < static_cast<int>(workSpots.size())) {
        CameraController* camera = CameraController::Instance();
        const WorkSpot* next = workSpots[static_cast<std::size_t>(workerAmount)].Get();
        if (camera != nullptr && next != nullptr)
            camera->CenterAtAndReturn(next->GetTransform().Position(), true, 0.0f, {});
    }
    co_await WaitSeconds{0.8};
    // The count may have changed during the wait, so UnlockOneSpot reads it afresh and checks the
    // row again; it does not rely on the spot the camera showed.
    UnlockOneSpot();
}

void Facility::ActiveModel(bool /*withEffect*/) {
    GameObject* first = model1.Get();
    if (first == nullptr) return;
    const WorkSpot* spot = FirstWorkspot();
    const int level = spot != nullptr ? spot->GetUpgradeLevel() : 0;
    GameObject* second = model2.Get();
    // Both models are hidden first, then shown by exact level: 5 shows the first, 10 shows both,
    // and other values leave them hidden. The level is that of the first spot, or 0 if there is
    // none.
    first->SetActive(false);
    if (second != nullptr) second->SetActive(false);
    if (level == 10) {
        first->SetActive(true);
        if (second != nullptr) second->SetActive(true);
    } else if (level == 5) {
        first->SetActive(true);
    }
}

}  // namespace nw
