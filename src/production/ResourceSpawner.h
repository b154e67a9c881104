#pragma once

#include "WorkSpot.h"

namespace nw {

/// A spawner spot: its client is hidden at home and released when the facility says so.
class ResourceSpawner : public WorkSpot {
    NW_COMPONENT(ResourceSpawner)
public:
    Ref<GameObject> houseObject;

    float MoveSpeed() const override;
    bool AutoRestartCondition() const override { return false; }
    void FinishWork() override;
    void EndDelivery() override;
    void OnFirstWorkCompleted() override;
    void OnEnable() override;
    void VisitFields(FieldVisitor& v) override;
};

/// A VIP spawner spot: waits for room in the next facility's special line.
class VIPResourceSpawner : public ResourceSpawner {
    NW_COMPONENT(VIPResourceSpawner)
public:
    Task WaitForAvailability() override;
    void OnDeliverSpotAvailable() override;
};

}  // namespace nw
