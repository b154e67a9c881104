#pragma once

#include <vector>

#include "Facility.h"
#include "WorkSpot.h"

namespace nw {

class Line;

/// The start of a chain: its spots release clients at a rhythm that upgrades make faster.
class ResourceSpawnFacility : public Facility {
    NW_COMPONENT(ResourceSpawnFacility)
public:
    float secondsToNext = 0.0f;
    Ref<Facility> washingFacility;
    Ref<Upgradable> upgradable;

    float TimeForNextClient() const;
    float BaseMovementSpeed() const override;
    bool Is_Fully_Unlocked() const override { return true; }
    void Awake() override;
    void AddNewWorker(int workers) override;
    virtual void SpawnCounter(float step);
    /// Only the first client leaves by itself: the houses send the others when tapped, so an area
    /// fed by a plain spawner earns by the player's hand.
    virtual bool CanSpawn() const { return workerCount <= 0; }
    int PendingUnlocks() const override { return pendingUnlocks; }

    void OnEnable() override;
    void FixedUpdate() override;
    void VisitFields(FieldVisitor& v) override;

protected:
    /// The line the clients go to.
    virtual Line* TargetLine() const;

    float counter = 0.0f;
    int workerCount = 0;

private:
    void StartUnlock();
    Task PendingUnlock();

    /// Spots paid for and not unlocked yet; each has a task in unlockTasks unless deactivation stopped it.
    int pendingUnlocks = 0;
    std::vector<Coroutine> unlockTasks;
};

/// Sends clients without limit, now and then a VIP, and its clients visit several facilities.
class SpecialResourceSpawnFacility : public ResourceSpawnFacility {
    NW_COMPONENT(SpecialResourceSpawnFacility)
public:
    std::vector<Ref<WorkSpot>> vipSpots;
    std::vector<Ref<Facility>> deliverFacilities;
    int valueToTriggerUndergroundTutorial = 300;

    void Awake() override;
    bool CanSpawn() const override { return true; }
    void EndIndividualWork() override;
    /// Releases a client for a roll in [0, 100]: a VIP at 10 or below.
    void EndIndividualWork(float roll);
    void VisitFields(FieldVisitor& v) override;

protected:
    Line* TargetLine() const override;

private:
    int currentFacilityIndex = 0;
};

}  // namespace nw
