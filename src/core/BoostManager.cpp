/*
 * Keeps one running boost and sends out flying offers. Awake subscribes to two events: the time
 * away restores the saved boost through OnStart, and an accepted offer reaches ActiveBoost. Update
 * counts the boost down, refreshes the multiplier and the feedback, and spawns an offer when the
 * delay has passed. A boost runs exactly while its remaining duration is above zero, and the
 * multiplier is recomputed from that after each change made here.
 */
#include "BoostManager.h"

#include <algorithm>
#include <cmath>

#include "BoostSpawnPoint.h"
#include "DataManager.h"
#include "FlyingBoost.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneLoader.h"
#include "platform/Transform.h"
#include "services/AnalyticsManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/BoostFeedback.h"
#include "ui/FlyingBoostPopup.h"

namespace nw {

namespace {

// A saved or offered record with a broken number is no boost rather than an endless or huge one.
FlyingBoostData Sane(FlyingBoostData boost) {
    // Checked first because NaN compares false with everything and would slip through the test and
    // the limits below.
    const bool readable = std::isfinite(boost.multiplier) && std::isfinite(boost.duration) &&
                          std::isfinite(boost.originalDuration);
    if (!readable || boost.multiplier <= 0.0f) return {};
    // A multiplier of 50 becomes 10, and a duration of -3 becomes 0 further down.
    boost.multiplier = std::min(boost.multiplier, BoostManager::Max_Multiplier);
    boost.duration = std::max(0.0, boost.duration);
    boost.originalDuration = std::max(0.0, boost.originalDuration);
    return boost;
}

}  // namespace

void BoostManager::VisitFields(FieldVisitor& v) {
    v("flyingBoostDatas", flyingBoostDatas, {.maxLength = 64});
    v("flyingBoostPrefab", flyingBoostPrefab);
    v("delayBetweenSpawns", delayBetweenSpawns);
    v("lastSpawnTime", lastSpawnTime);
    v("multiplier", multiplier);
    v("finishedSetup", finishedSetup);
    v("currentActiveBoost", currentActiveBoost);
    v("spawnPoints", spawnPoints, {.maxLength = 64});
}

void BoostManager::Awake() {
    timeOffline = DataManager::TimeOffline.Subscribe(*this, [this](double seconds) { OnStart(seconds); });
    accepted = FlyingBoostPopup::BoostAccepted.Subscribe(
        *this, [this](FlyingBoostData offer) { ActiveBoost(offer); });
}

void BoostManager::OnDestroy() {
    timeOffline.Reset();
    accepted.Reset();
}

void BoostManager::OnStart(double seconds) {
    if (const DataManager* data = DataManager::Instance()) {
        const FlyingBoostData& saved = data->Player_Data().boostData;
        currentActiveBoost = Sane(saved);
        // NaN never equals itself, so a record holding one also counts as changed and is reported.
        const bool kept = currentActiveBoost.multiplier == saved.multiplier &&
                          currentActiveBoost.duration == saved.duration &&
                          currentActiveBoost.originalDuration == saved.originalDuration;
        if (!kept)
            Debug::LogWarning("The saved boost could not be used as it was; it was set to a sane value.");
    }
    // A clock set back gives a negative time away; the boost keeps its time rather than gaining.
    const double away = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    // With 100 seconds left, 30 seconds away leave 70, while 150 leave 0 and the multiplier
    // returns to 1.
    currentActiveBoost.duration = std::max(0.0, currentActiveBoost.duration - away);
    multiplier = HasActiveBoost() ? currentActiveBoost.multiplier : 1.0f;
    finishedSetup = true;
}

void BoostManager::ActiveBoost(const FlyingBoostData& offer) {
    const FlyingBoostData sane = Sane(offer);
    if (HasActiveBoost()) {
        // A running boost keeps its own multiplier and takes only the offer's length: 20 seconds
        // left at 2x plus a 60-second offer at 3x gives 80 seconds at 2x.
        currentActiveBoost.duration += sane.originalDuration;
    } else {
        currentActiveBoost = sane;
        // A new boost starts at its full length, whatever remaining duration the offer carried.
        currentActiveBoost.duration = currentActiveBoost.originalDuration;
    }
    // An offer whose length came out as zero starts nothing, so the multiplier stays at 1.
    multiplier = HasActiveBoost() ? currentActiveBoost.multiplier : 1.0f;
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->FireDesignAnalyticsEvent("Boost:Activate", 1.0f);
        analytics->FireProgressionAnalyticsEvent(ProgressionStatus::Complete, "Boost Activate", "", -1);
    }
    ShowFeedback();
}

// The boost counts down in game time, so a paused game (time scale 0) keeps it.
void BoostManager::Update() {
    if (HasActiveBoost()) {
        currentActiveBoost.duration =
            std::max(0.0, currentActiveBoost.duration - static_cast<double>(GetEngine().Time().deltaTime));
    }
    // Recomputed after the countdown, so the factor drops to 1 in the same frame the boost runs
    // out.
    multiplier = HasActiveBoost() ? currentActiveBoost.multiplier : 1.0f;
    ShowFeedback();

    // No offer interrupts the tutorial.
    const TutorialManager* tutorial = TutorialManager::Instance();
    const bool inTutorial = tutorial != nullptr && tutorial->IsDuringTutorial();
    // A delay that passes during the tutorial is not lost: the offer comes on the first Update
    // after it ends.
    if (!inTutorial && GetEngine().Time().time - lastSpawnTime >= delayBetweenSpawns) Spawn();
}

void BoostManager::Spawn() {
    if (flyingBoostDatas.empty() || flyingBoostPrefab.IsEmpty()) return;
    BoostSpawnPoint* point = FreeSpawnPoint();
    if (point == nullptr) return;
    // Set only once a free point is found. A try without one is repeated on the next Update and
    // does not wait out the whole delay.
    lastSpawnTime = static_cast<float>(GetEngine().Time().time);
    // The offer drawn changes only what is seen until it is accepted, so it must not move the
    // simulation's own random stream.
    Random& random = GetEngine().LooksRandom();
    const FlyingBoostData& offer = flyingBoostDatas[static_cast<std::size_t>(
        random.Range(0, static_cast<int>(flyingBoostDatas.size())))];
    GameObject* object = SceneLoader::Instantiate(GetEngine(), flyingBoostPrefab.name, &GetTransform());
    FlyingBoost* flying = object != nullptr ? object->GetComponent<FlyingBoost>() : nullptr;
    if (flying == nullptr) {
        if (object != nullptr) {
            Debug::LogError("The flying boost template " + flyingBoostPrefab.name + " has no FlyingBoost");
            GetEngine().Destroy(*object);
        }
        flyingBoostPrefab.name.clear();  // every later offer would fail the same way
        return;
    }
    // Placed before StartAnim, so the animation begins with the object already at the spawn point.
    flying->GetTransform().SetPosition(point->GetTransform().Position());
    flying->Setup(offer);
    flying->StartAnim();
}

BoostSpawnPoint* BoostManager::FreeSpawnPoint() {
    std::vector<BoostSpawnPoint*> free;
    for (const Ref<BoostSpawnPoint>& point : spawnPoints) {
        if (!point) continue;
        // The stored status is only as recent as its last update, and the view may have moved
        // since, so it is refreshed before being read.
        point->UpdateStatus();
        if (point->currentStatus == SpawnPointStatus::Avaiable) free.push_back(point.Get());
    }
    if (free.empty()) return nullptr;
    return free[static_cast<std::size_t>(GetEngine().LooksRandom().Range(0, static_cast<int>(free.size())))];
}

// Called on every Update, which keeps the remaining time shown current and hides the display once
// the boost ends.
void BoostManager::ShowFeedback() {
    BoostFeedback* feedback = BoostFeedback::Instance();
    if (feedback == nullptr) return;
    if (HasActiveBoost())
        feedback->Show(currentActiveBoost.duration);
    else
        feedback->Hide();
}

}  // namespace nw
