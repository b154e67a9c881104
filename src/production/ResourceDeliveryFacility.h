#pragma once

#include "ElevatorFacility.h"
#include "Facility.h"
#include "platform/Task.h"

namespace nw {

/// The delivery counter: clients drop what they brought and move on to wait for the product;
/// special clients go on from it to the elevator.
class ResourceDeliveryFacility : public Facility {
    NW_COMPONENT(ResourceDeliveryFacility)
public:
    Ref<ElevatorFacility> elevatorFacility;

    void Awake() override;
    /// A counter never holds back the completion of its area.
    bool Is_Fully_Unlocked() const override { return true; }
    /// The counter is ready when the next facility is.
    bool HasSpotReady(float value) override;
    void OnFirstInDeliveryLine(Worker& firstInLine, Line& line) override;
    /// Shows one of the three decoration models by the first spot's level.
    void ActiveModel(bool withEffect) override;
    void VisitFields(FieldVisitor& v) override;

protected:
    Ref<GameObject> model3;

private:
    Task SendToElevator(Ref<Worker> client);
};

}  // namespace nw
