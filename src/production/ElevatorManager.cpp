/*
 * Moves riders between floors 0 and 1. FixedUpdate polls the car of the current floor and, once it
 * is ready, starts the Departure coroutine, which closes the doors, switches the floor, opens the
 * other car and releases the riders. The floor and the departing flag are also read by the cars,
 * which stop handing out seats while the flag is set.
 */
#include "ElevatorManager.h"

#include "ElevatorFacility.h"
#include "Floor.h"
#include "Worker.h"
#include "tutorial/TutorialManager.h"

namespace nw {

void ElevatorManager::VisitFields(FieldVisitor& v) {
    v("elevatorsArray", elevatorsArray, {.maxLength = 16});
}

ElevatorFacility* ElevatorManager::CarAt(int floor) const {
    // Floors outside the array and empty entries both give null, so callers test the result before
    // using it.
    if (floor < 0 || floor >= static_cast<int>(elevatorsArray.size())) return nullptr;
    return elevatorsArray[static_cast<std::size_t>(floor)].Get();
}

void ElevatorManager::Awake() {
    currentElevatorFloor = 1;
    for (std::size_t i = 0; i < elevatorsArray.size(); ++i) {
        ElevatorFacility* car = elevatorsArray[i].Get();
        if (car == nullptr) continue;
        car->SetManager(*this);
        if (static_cast<int>(i) == currentElevatorFloor) {
            car->OpenDoors();
        } else {
            car->CloseDoors();
        }
    }
}

void ElevatorManager::FixedUpdate() {
    if (isDeparting) return;
    const ElevatorFacility* car = CarAt(currentElevatorFloor);
    if (car == nullptr || !car->ReadyToDepart()) return;
    // Set before the coroutine starts, so the next fixed step does not begin a second departure
    // for the same car.
    isDeparting = true;
    StartCoroutine(Departure());
}

void ElevatorManager::SendToNextFloor() {
    StartCoroutine(Departure());
}

bool ElevatorManager::TutorialLetsRidersOut() {
    const TutorialManager* tutorial = TutorialManager::Instance();
    if (tutorial == nullptr || !tutorial->IsDuringTutorial()) return true;
    // FIXME: the tutorial's sub-steps do not say yet whether a rider may leave the car; until they
    // do, nothing holds riders back.
    return true;
}

Task ElevatorManager::Departure() {
    if (ElevatorFacility* car = CarAt(currentElevatorFloor)) car->CloseDoors();
    co_await WaitSeconds{Close_Seconds};

    std::vector<Ref<Worker>> riders;
    // Copied before the floor changes, since CarAt then returns the other car. The copy holds
    // references because a rider may disappear during the waits.
    if (const ElevatorFacility* car = CarAt(currentElevatorFloor)) riders = car->WorkersInside();
    const int previousFloor = currentElevatorFloor;
    currentElevatorFloor = currentElevatorFloor == 0 ? 1 : 0;
    const std::string layer = Floor::GetLayerName(currentElevatorFloor);
    for (const Ref<Worker>& rider : riders) {
        if (Worker* w = rider.Get()) w->SetFloor(currentElevatorFloor, layer);
    }
    co_await WaitSeconds{Move_Seconds};

    if (ElevatorFacility* car = CarAt(currentElevatorFloor)) car->OpenDoors();
    co_await WaitSeconds{Open_Seconds};

    if (currentElevatorFloor == 0 && !TutorialLetsRidersOut()) {
        while (!TutorialLetsRidersOut()) co_await NextFrame{};
        co_await WaitSeconds{Tutorial_Hold_Seconds};
    }

    // The first rider leaves 8.5 seconds after the start (5 + 1 + 2.5) when the tutorial adds no
    // hold; the pause below spaces out the others by half a second.
    for (const Ref<Worker>& rider : riders) {
        // A rider gone from the scene meanwhile leaves no pause behind.
        Worker* w = rider.Get();
        if (w == nullptr) continue;
        w->GoToNextStep();
        co_await WaitSeconds{Per_Rider_Seconds};
    }

    // The car left behind is the one whose seats were used, hence the saved floor. It is emptied
    // before the flag drops, so its old riders are gone when polling resumes.
    if (ElevatorFacility* car = CarAt(previousFloor)) car->Empty();
    isDeparting = false;
}

}  // namespace nw
