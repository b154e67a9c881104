#pragma once

#include <vector>

#include "Floor.h"
#include "core/base/Singleton.h"
#include "platform/EngineEvent.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

/// Switches between the floors stacked on the same ground; floor 0 is the lowest, the game starts on
/// floor 1.
class FloorManager : public Singleton<FloorManager> {
    NW_COMPONENT(FloorManager)
public:
    /// Raised on every floor change; work spots refresh their tap colliders.
    static constexpr EngineEvent<FloorManager, "UpdateMachineColliders"> UpdateMachineColliders{};

    /// The floors, bottom first.
    std::vector<Ref<Floor>> floorArray;

    int CurrentFloorIndex() const { return currentFloor; }
    Floor* CurrentFloor() const;
    void AscendFloor();
    void DescendFloor();

    void Awake() override;
    void Start() override;
    void VisitFields(FieldVisitor& v) override { v("floorArray", floorArray, {.maxLength = 16}); }

private:
    void UpdateFloor();

    int currentFloor = 1;
};

}  // namespace nw
