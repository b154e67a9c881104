#pragma once

#include <vector>

#include "core/base/PlayerData.h"
#include "core/base/Singleton.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/TemplateRef.h"

namespace nw {

class BoostSpawnPoint;

/// Runs the flying boosts; the running one is saved with the game.
class BoostManager : public Singleton<BoostManager> {
    NW_COMPONENT(BoostManager)
public:
    /// A restored or accepted boost never multiplies by more than this: a tampered save stays sane.
    static constexpr float Max_Multiplier = 10.0f;

    std::vector<FlyingBoostData> flyingBoostDatas;
    TemplateRef flyingBoostPrefab;
    float delayBetweenSpawns = 240.0f;
    float lastSpawnTime = 0.0f;
    /// The earnings factor of the running boost; 1 when none runs.
    float multiplier = 1.0f;
    bool finishedSetup = false;
    FlyingBoostData currentActiveBoost;
    /// Where a flying offer may appear; only a point the camera sees is used.
    std::vector<Ref<BoostSpawnPoint>> spawnPoints;

    /// Restores the saved boost, shortened by the time away.
    void OnStart(double seconds);
    /// Starts the offer, or lengthens the running boost by the offer's full length.
    void ActiveBoost(const FlyingBoostData& offer);
    /// Sends one offer, picked at random, across the view from a free spawn point.
    void Spawn();
    bool HasActiveBoost() const { return currentActiveBoost.duration > 0.0; }

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    BoostSpawnPoint* FreeSpawnPoint();
    void ShowFeedback();

    Subscription timeOffline;
    Subscription accepted;
};

}  // namespace nw
