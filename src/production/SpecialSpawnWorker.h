#pragma once

#include "SpawnWorker.h"
#include "platform/Task.h"

namespace nw {

class Facility;
class SpecialResourceSpawnFacility;

/// A client whose trip visits its spawner's facilities in order: the temple gate's special line,
/// the lift down, the priests, the lift up, then home. `pathIndex` is the stage of the trip.
class SpecialSpawnWorker : public SpawnWorker {
    NW_COMPONENT(SpecialSpawnWorker)
public:
    Ref<SpecialResourceSpawnFacility> spawnFacility;

    int PathIndex() const { return pathIndex; }
    int DirtyMoneyDeliver() const { return dirtyMoneyDeliver; }

    void SetupCharacterVisual() override;
    void FixedUpdate() override;
    void GoToNextStep() override;
    void OnStartIdle(bool resetIndex) override;
    void OnStartWalkingToFacility(bool resetIndex) override;
    void OnFinishWalkingToFacility() override;
    void OnDeliveryPoint() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

protected:
    int dirtyMoneyDeliver = 0;

private:
    /// The facility of stage `stage`, or null (logged) when the trip has no such facility.
    Facility* TripFacility(int stage);
    int TripLength();
    SpecialResourceSpawnFacility* Spawner();
    /// Waits in front of the spot it paid while the spot works, then sets off for the next stage.
    Task WaitForNegotiation(Ref<WorkSpot> spot);

    int pathIndex = -1;
    /// A missing stop is said once per client, not on every trip.
    bool saidMissingStop = false;
};

/// A rarer client who pays more; the trip is the same.
class VIPSpawnWorker : public SpecialSpawnWorker {
    NW_COMPONENT(VIPSpawnWorker)
};

}  // namespace nw
