#pragma once

#include "WorkSpot.h"

namespace nw {

class FinalFacility;
class StorageFacility;

/// The counter's spot: takes a client's delivery, passes the job to the next facility and sends the
/// client to wait for its product in the final facility's retrieve line.
class ResourceDeliverySpot : public WorkSpot {
    NW_COMPONENT(ResourceDeliverySpot)
public:
    Ref<StorageFacility> storageFacility;
    Ref<FinalFacility> finalFacility;
    Ref<GameObject> finishWork;

    void Start() override;
    void Receive(int amount) override;
    using WorkSpot::Receive;
    /// Finishes now, or as soon as the retrieve line has room and the next facility a ready spot.
    void FinishWork() override;
    void ActiveModel(bool withEffect) override;
    /// Buys levels only: the counter is never bought as a spot.
    void DoUpgrades(int count, UpgradeButton* button) override;
    void FixedUpdate() override;
    void VisitFields(FieldVisitor& v) override;

    int CurrentAmount() const { return currentAmount; }
    /// Whether a finished job is waiting for room to be handed on.
    bool IsHandingOver() const { return handingOver; }

private:
    bool CanHandOver();
    Task HandOverWhenRoom();
    void HandOver();

    int currentAmount = 0;
    bool handingOver = false;
};

}  // namespace nw
