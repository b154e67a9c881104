/*
 * Releases clients at timed intervals and unlocks further work spots. FixedUpdate feeds
 * SpawnCounter, which runs its timer only while a spot is ready and the target line is not full,
 * then calls EndIndividualWork. Purchases go through AddNewWorker, where pendingUnlocks counts the
 * spots still owed and unlockTasks holds the coroutines that work them off. The special spawner
 * changes the target line, the limit on spawning and the choice of who leaves.
 */
#include "ResourceSpawnFacility.h"

#include <algorithm>

#include <fmt/core.h>

#include "Line.h"
#include "Worker.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace nw {

// --- ResourceSpawnFacility -----------------------------------------------------------------------

void ResourceSpawnFacility::VisitFields(FieldVisitor& v) {
    Facility::VisitFields(v);
    v("secondsToNext", secondsToNext, {.min = 0.0});
    v("washingFacility", washingFacility);
    v("upgradable", upgradable);
}

float ResourceSpawnFacility::TimeForNextClient() const {
    if (const Upgradable* line = upgradable.Get()) {
        const float frequency = line->GetUpgradeValue(UpgradeType::Frequency);
        // Frequency divides the interval, so 6 seconds at a frequency of 1.5 become 4; a zero
        // frequency keeps the plain interval instead of dividing by it.
        return frequency != 0.0f ? secondsToNext / frequency : secondsToNext;
    }
    const Facility* washing = washingFacility.Get();
    const float washers = washing != nullptr ? static_cast<float>(washing->Worker_Amount()) : 0.0f;
    // Without an upgradable the washers set the pace: 6 seconds and 2 washers give 6 / 1.2 - 1.2 =
    // 3.8 seconds.
    return secondsToNext / 1.2f - 0.6f * washers;
}

float ResourceSpawnFacility::BaseMovementSpeed() const {
    if (const Upgradable* line = upgradable.Get())
        return baseMovementSpeed * line->GetUpgradeValue(UpgradeType::Speed);
    const Facility* washing = washingFacility.Get();
    const float washers = washing != nullptr ? static_cast<float>(washing->Worker_Amount()) : 0.0f;
    return baseMovementSpeed / 0.8f + 0.6f * washers;
}

void ResourceSpawnFacility::Awake() {
    Facility::Awake();
    // The timer starts full, so the first client need not wait an interval once a spot is ready
    // and the line has room.
    counter = TimeForNextClient();
}

Line* ResourceSpawnFacility::TargetLine() const {
    const Facility* next = deliverFacility.Get();
    return next != nullptr ? next->deliverLine.Get() : nullptr;
}

void ResourceSpawnFacility::AddNewWorker(int /*workers*/) {
    // A purchase inside the 0.8 s of a pending unlock must not unlock past the last spot.
    if (workerAmount + pendingUnlocks >= static_cast<int>(workSpots.size())) return;
    // Counted before the task starts and taken back only when the unlock has finished, so a task
    // stopped midway leaves its spot owed, for OnEnable to pick up.
    pendingUnlocks += 1;
    StartUnlock();
}

void ResourceSpawnFacility::StartUnlock() {
    std::erase_if(unlockTasks, [](const Coroutine& task) { return !task.IsRunning(); });
    unlockTasks.push_back(StartCoroutine(PendingUnlock()));
}

Task ResourceSpawnFacility::PendingUnlock() {
    co_await UnlockWithCameraFocus();
    pendingUnlocks -= 1;
}

void ResourceSpawnFacility::OnEnable() {
    // Deactivation stops the unlock tasks; a spot already paid for must still come.
    std::erase_if(unlockTasks, [](const Coroutine& task) { return !task.IsRunning(); });
    // Only the shortfall is started again: 2 owed spots with no running task start 2, with 1
    // running just 1. StartUnlock leaves pendingUnlocks alone, so nothing is counted twice.
    for (int i = static_cast<int>(unlockTasks.size()); i < pendingUnlocks; ++i) StartUnlock();
}

void ResourceSpawnFacility::SpawnCounter(float step) {
    if (!autoRestart || !HasSpotReady(0.0f)) return;
    const Line* line = TargetLine();
    // A full line freezes the timer rather than resetting it, so the time already gathered still
    // counts once there is room.
    if (line != nullptr && line->IsFull()) return;
    counter += step;
    if (counter >= TimeForNextClient() && CanSpawn()) {
        counter = 0.0f;
        workerCount += 1;
        EndIndividualWork();
    }
}

void ResourceSpawnFacility::FixedUpdate() {
    Facility::FixedUpdate();
    SpawnCounter(GetEngine().Time().fixedDeltaTime);
}

// --- SpecialResourceSpawnFacility ----------------------------------------------------------------

void SpecialResourceSpawnFacility::VisitFields(FieldVisitor& v) {
    ResourceSpawnFacility::VisitFields(v);
    v("vipSpots", vipSpots, {.maxLength = 256});
    v("deliverFacilities", deliverFacilities, {.maxLength = 64});
    v("valueToTriggerUndergroundTutorial", valueToTriggerUndergroundTutorial);
}

void SpecialResourceSpawnFacility::Awake() {
    // This calls Facility::Awake directly, passing over the parent's full timer: the first client
    // here waits a whole interval.
    Facility::Awake();
    counter = 0.0f;
    for (std::size_t i = 0; i < deliverFacilities.size(); ++i) {
        if (!deliverFacilities[i])
            Debug::LogWarning(
                fmt::format("Spawner '{}': stop {} of its clients' trip names no facility; they "
                            "turn home there.",
                            GetGameObject().name, i));
    }
    // The VIP spots are a list apart from workSpots, so they are given their facility here.
    for (const Ref<WorkSpot>& spot : vipSpots) {
        if (spot) spot->SetupFacility(*this);
    }
    for (const auto* spots : {&workSpots, &vipSpots}) {
        for (const Ref<WorkSpot>& spot : *spots) {
            if (spot && spot->worker) spot->worker->MakeSpecial();
        }
    }
}

Line* SpecialResourceSpawnFacility::TargetLine() const {
    const Facility* next = deliverFacility.Get();
    return next != nullptr ? next->specialDeliveryLine.Get() : nullptr;
}

void SpecialResourceSpawnFacility::EndIndividualWork() {
    EndIndividualWork(GetEngine().GetRandom().Range(0.0f, 100.0f));
}

void SpecialResourceSpawnFacility::EndIndividualWork(float roll) {
    // The roll is drawn between 0 and 100, so about one release in ten tries the VIPs. Without VIP
    // spots an ordinary client leaves on any roll.
    if (roll <= 10.0f && !vipSpots.empty()) {
        for (const Ref<WorkSpot>& ref : vipSpots) {
            if (WorkSpot* spot = ref.Get(); spot != nullptr && spot->IsReady()) {
                spot->FinishWork();
                return;
            }
        }
        return;  // every VIP is away: nobody leaves this time
    }
    ResourceSpawnFacility::EndIndividualWork();
}

}  // namespace nw
