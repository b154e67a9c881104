#pragma once

#include "Line.h"
#include "platform/Task.h"

namespace nw {

class ElevatorManager;
class ResourceDeliveryFacility;

/// The front worker delivers to the facility itself once it has room for the worker's amount.
class DeliveryLine : public Line {
    NW_COMPONENT(DeliveryLine)
protected:
    void OnFirstInLine() override;

private:
    Task WaitForDelivery();
};

/// The front worker waits for room in the elevator's line, then walks on.
class SpecialDeliveryLine : public Line {
    NW_COMPONENT(SpecialDeliveryLine)
public:
    Ref<ResourceDeliveryFacility> resourceDeliveryFacility;
    void VisitFields(FieldVisitor& v) override;

protected:
    void OnFirstInLine() override;

private:
    Task WaitForElevatorRoom();
    /// The elevator's line, or null (logged once).
    Line* ElevatorQueue();
    bool warnedNoElevatorLine = false;
};

/// The queue in front of an elevator car: served only for the car's floor.
class ElevatorLine : public Line {
    NW_COMPONENT(ElevatorLine)
public:
    void SetElevatorManager(ElevatorManager& manager);
    /// The front worker walks on (for the tutorial or the scene).
    void SyncFirstMafiaGuy();

protected:
    bool CanMove() override;
    float SpotQuery() const override;

private:
    Ref<ElevatorManager> elevatorManager;
};

}  // namespace nw
