#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"
#include "platform/Task.h"

namespace nw {

class ElevatorFacility;

/// Runs the elevator: a car per floor at the same place; the car of the current floor boards, and
/// when it is ready the riders are carried to the other floor and let out one by one.
class ElevatorManager : public Component {
    NW_COMPONENT(ElevatorManager)
public:
    /// Seconds of each part of a departure.
    static constexpr double Close_Seconds = 5.0;
    static constexpr double Move_Seconds = 1.0;
    static constexpr double Open_Seconds = 2.5;
    static constexpr double Tutorial_Hold_Seconds = 2.0;
    static constexpr double Per_Rider_Seconds = 0.5;

    /// The car of floor i at position i.
    std::vector<Ref<ElevatorFacility>> elevatorsArray;

    bool IsDeparting() const { return isDeparting; }
    int CurrentElevatorFloor() const { return currentElevatorFloor; }
    /// Starts a departure whether or not one runs.
    void SendToNextFloor();

    void Awake() override;
    void FixedUpdate() override;
    void VisitFields(FieldVisitor& v) override;

private:
    ElevatorFacility* CarAt(int floor) const;
    Task Departure();
    /// Whether the tutorial lets riders out of the car on the lower floor now.
    static bool TutorialLetsRidersOut();

    bool isDeparting = false;
    int currentElevatorFloor = 1;
};

}  // namespace nw
