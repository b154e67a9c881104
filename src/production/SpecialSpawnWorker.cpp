#include "SpecialSpawnWorker.h"

#include <fmt/core.h>

#include "Character.h"
#include "CharacterLooks.h"
#include "Facility.h"
#include "Line.h"
#include "ResourceSpawnFacility.h"
#include "WorkSpot.h"
#include "platform/Animator.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"

namespace nw {

void SpecialSpawnWorker::VisitFields(FieldVisitor& v) {
    SpawnWorker::VisitFields(v);
    v("spawnFacility", spawnFacility);
    v("dirtyMoneyDeliver", dirtyMoneyDeliver, {.min = 0});
}

SpecialResourceSpawnFacility* SpecialSpawnWorker::Spawner() {
    // The spawner it belongs to is its home spot's facility unless the scene names another; the home
    // spot learns its facility only as the facility starts, so it is looked up when first needed.
    if (!spawnFacility) {
        const WorkSpot* home = GetSpot();
        Facility* facility = home != nullptr ? home->parentFacility.Get() : nullptr;
        spawnFacility =
            Ref<SpecialResourceSpawnFacility>(dynamic_cast<SpecialResourceSpawnFacility*>(facility));
    }
    return spawnFacility.Get();
}

void SpecialSpawnWorker::SetupCharacterVisual() {
    Character* look = character.Get();
    CharacterLooks* looks = CharacterLooks::Current();
    if (look != nullptr && looks != nullptr) looks->ChangeMafiaAppearance(*look);
}

int SpecialSpawnWorker::TripLength() {
    const SpecialResourceSpawnFacility* spawner = Spawner();
    return spawner != nullptr ? static_cast<int>(spawner->deliverFacilities.size()) : 0;
}

Facility* SpecialSpawnWorker::TripFacility(int stage) {
    SpecialResourceSpawnFacility* spawner = Spawner();
    if (spawner == nullptr) {
        Debug::LogWarning(
            fmt::format("Client '{}' has no spawner, so it has no trip.", GetGameObject().name));
        return nullptr;
    }
    if (stage < 0 || stage >= static_cast<int>(spawner->deliverFacilities.size())) return nullptr;
    Facility* facility = spawner->deliverFacilities[static_cast<std::size_t>(stage)].Get();
    if (facility == nullptr && !saidMissingStop) {
        saidMissingStop = true;
        Debug::LogWarning(fmt::format("Client '{}': stage {} of its trip names no facility; it goes home.",
                                      GetGameObject().name, stage));
    }
    return facility;
}

void SpecialSpawnWorker::OnDisable() {
    pathIndex = -1;
    if (Animator* animator = anim.Get()) animator->ResetTrigger("Walk");
}

void SpecialSpawnWorker::FixedUpdate() {
    SpawnWorker::FixedUpdate();
    if (currentState == WorkerState::ReturnToWorkSpot) {
        if (Animator* animator = anim.Get()) animator->SetTrigger("Walk");
    }
}

void SpecialSpawnWorker::OnStartWalkingToFacility(bool resetIndex) {
    pathIndex += 1;
    const int stage = pathIndex;
    Animator* animator = anim.Get();
    if (stage <= 3) {
        Facility* facility = TripFacility(stage);
        const WorkSpot* first = facility != nullptr ? facility->FirstWorkspot() : nullptr;
        if (stage == 0) {
            if (animator != nullptr) animator->SetTrigger("WalkDeliver");
            const WorkSpot* home = GetSpot();
            TakePath(home != nullptr ? home->workerPath : Ref<Waypoints>(), "workerPath");
            if (Line* line = facility != nullptr ? facility->specialDeliveryLine.Get() : nullptr)
                line->workerAmount += 1;
        } else {
            if (animator != nullptr) animator->SetTrigger("Walk");
            TakePath(first != nullptr ? first->workerPath : Ref<Waypoints>(), "trip path");
            // Every queue of the trip gives the place back as the pilgrim leaves its front, so every
            // stage reserves one, the priests' too: unreserved, their count would sink below zero and
            // their queue never read full.
            if (Line* line = facility != nullptr ? facility->deliverLine.Get() : nullptr)
                line->workerAmount += 1;
        }
        if (facility == nullptr) {
            // A trip with a hole would leave the client standing there for ever: it walks out its
            // own path and, at its end, turns home.
            pathIndex = TripLength() + 1;
            const WorkSpot* home = GetSpot();
            TakePath(home != nullptr ? home->workerPath : Ref<Waypoints>(), "workerPath");
        }
    }
    if (resetIndex) OverrideCurrentWaypointIndex(0);
}

void SpecialSpawnWorker::OnFinishWalkingToFacility() {
    if (pathIndex > TripLength()) {
        ChangeState(WorkerState::ReturnToWorkSpot, true);
        return;
    }
    if (pathIndex < 0 || pathIndex > 3) return;
    Facility* facility = TripFacility(pathIndex);
    if (facility == nullptr) return;
    if (pathIndex == 0) {
        facility->AssignSpecialDeliveryLine(*this);
    } else {
        facility->AssignDeliveryLine(*this);
    }
}

void SpecialSpawnWorker::OnDeliveryPoint() {
    WorkSpot* target = spotToDeliver.Get();
    if (target == nullptr) return;
    target->Receive(dirtyMoneyDeliver);
    carriedResource.reset();
    if (pathIndex != 2) return;
    ChangeState(WorkerState::IdleLine, true);
    if (Animator* animator = anim.Get()) animator->SetTrigger("Idle");
    StartCoroutine(WaitForNegotiation(Ref<WorkSpot>(target)));
}

Task SpecialSpawnWorker::WaitForNegotiation(Ref<WorkSpot> spot) {
    // A spot that went away has nothing left to wait for.
    while (spot && spot->isWorking()) co_await NextFrame{};
    ChangeState(WorkerState::WalkingToFacility, true);
}

void SpecialSpawnWorker::GoToNextStep() {
    if (pathIndex == 3) {
        pathIndex = 4;
        if (Animator* animator = anim.Get()) animator->SetTrigger("Walk");
        ChangeState(WorkerState::ReturnToWorkSpot, true);
        return;
    }
    ChangeState(WorkerState::WalkingToFacility, true);
}

void SpecialSpawnWorker::OnStartIdle(bool resetIndex) {
    // At or past the last stage it is home (a trip cut short by a missing facility ends there too).
    if (pathIndex >= TripLength()) {
        SpawnWorker::OnStartIdle(resetIndex);
        return;
    }
    // Idle inside a car: the home spot is not reset.
    if (Rigidbody* rb = body.Get()) rb->velocity = Vector3(0.0f);
    if (Animator* animator = anim.Get()) animator->SetTrigger("Idle");
}

}  // namespace nw
