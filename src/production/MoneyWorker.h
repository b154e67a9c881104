#pragma once

#include "Worker.h"

namespace nw {

class MoneySpot;

/// Carries gold from the treasury straight to a smelter's furnace, without queueing, and walks home
/// along its spot's return path.
class MoneyWorker : public Worker {
    NW_COMPONENT(MoneyWorker)
public:
    int CarriedAmount() const { return carriedAmount; }

    void Setup(WorkSpot& spot) override;
    void SpotToDeliver(WorkSpot* spot) override;
    void OnDeliveryPoint() override;
    void OnGetResourcePoint() override;
    void OnStartWalkingToFacility(bool resetIndex) override;
    void OnFinishWalkingToFacility() override;
    void OnStartReturnToWorkspot(bool resetIndex) override;
    /// The end of the "Work" clip ends the treasury's cycle.
    void OnAnimationEvent(std::string_view eventName) override;

private:
    Ref<MoneySpot> moneySpot;
    int carriedAmount = 0;
};

}  // namespace nw
