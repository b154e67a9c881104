/*
 * Drives the elevator and the floor switch through whole scenes, frame by frame. ElevatorRig
 * places two cars with queues and seats under one manager; tests add riders, call Start() to wake
 * the scene and queue them, then step until the manager or a rider reaches a wanted state. The
 * cars share one departure cycle: riders board upstairs or downstairs, the doors close, the floor
 * changes and the riders are let out. FloorRig builds two floors with a hall, worker and machine
 * each, to check numbering, layers and which machines can be tapped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/ChainRig.h"
#include "platform/Collider.h"
#include "platform/Layers.h"
#include "platform/LogCapture.h"
#include "platform/Physics.h"
#include "platform/TapRouter.h"
#include "production/ElevatorFacility.h"
#include "production/ElevatorManager.h"
#include "production/ElevatorPoint.h"
#include "production/ElevatorSpot.h"
#include "production/Floor.h"
#include "production/FloorManager.h"
#include "production/LineVariants.h"

namespace nw {
namespace {

using S = Worker::WorkerState;

/// A rider that notes when the elevator lets it out and then stands where it is.
class ElevatorRider : public Worker {
    NW_COMPONENT(ElevatorRider)
public:
    // Engine times of each exit, in order. An empty list means the rider has not been let out, and
    // a size above one would mean it was let out twice.
    std::vector<double> leftAt;
    // Does not call the base class, so the rider takes no further step of its own and its state
    // after the ride can be checked at leisure.
    void GoToNextStep() override { leftAt.push_back(GetEngine().Time().time); }
};

/// Two cars at the same place (floor 0 below, floor 1 above), each with a queue and `seats` seats,
/// and riders living at a home spot on the surface.
struct ElevatorRig {
    // Seats are made per car, so passing 0 gives cars with a queue and no place to ride. Floor 0
    // comes first in both cars and the manager's array, which makes the array index the floor
    // number.
    explicit ElevatorRig(int seats = 2) {
        homes = &rig.MakeFacility("Homes", 3.0f);
        for (int floor = 0; floor < 2; ++floor) {
            const std::string name = "Car" + std::to_string(floor);
            ElevatorFacility& car = rig.MakeFacility<ElevatorFacility>(name, 1.0f);
            car.elevatorAnim = Ref<Animator>(&car.GetGameObject().AddComponent<Animator>());
            ElevatorLine& line = rig.Path<ElevatorLine>(name + "Line", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});
            car.deliverLine = Ref<Line>(&line);
            for (int s = 0; s < seats; ++s) {
                // Seats stand 0.5 apart along x, one unit past the last queue point at z = 2. Each
                // one has a delivery path of a single point at the seat's own position.
                ElevatorSpot& seat = rig.MakeSpot<ElevatorSpot>(car, name + "Seat" + std::to_string(s),
                                                                {0.5f * s, 0, 3}, false);
                ElevatorPoint& inside =
                    rig.Path<ElevatorPoint>(name + "In" + std::to_string(s), {{0.5f * s, 0, 3}});
                // Links the point back to its car. Without it the point would hold no reference to
                // the car that a rider has reached.
                inside.elevatorFacility = Ref<ElevatorFacility>(&car);
                seat.deliveryPath = Ref<Waypoints>(&inside);
            }
            cars.push_back(&car);
        }
        manager = &rig.Object("Elevator").AddComponent<ElevatorManager>();
        for (ElevatorFacility* car : cars) manager->elevatorsArray.emplace_back(car);
    }

    // Call this before Start(), which wakes the scene and queues the riders known at that moment.
    // Each rider gets a home spot of its own, and its floor is stored at the same index as the
    // rider in the parallel vectors.
    ElevatorRider& AddRider(const std::string& name, int floor) {
        WorkSpot& home = rig.Object(name + "Home", {0, 0, -5}).AddComponent<WorkSpot>();
        homes->workSpots.emplace_back(&home);
        GameObject& object = rig.Object(name, {0, 0, -1});
        ElevatorRider& rider = object.AddComponent<ElevatorRider>();
        rider.body = Ref<Rigidbody>(&object.AddComponent<Rigidbody>());
        rider.anim = Ref<Animator>(&object.AddComponent<Animator>());
        home.worker = Ref<Worker>(&rider);
        riders.push_back(&rider);
        floors.push_back(floor);
        return rider;
    }

    /// Wakes the scene and sends every rider into its floor's queue.
    void Start() {
        rig.Wake();
        // Riders join in the order they were added, each in the queue of the car whose index
        // equals its floor.
        for (std::size_t i = 0; i < riders.size(); ++i) {
            riders[i]->SetFloor(floors[i], Floor::GetLayerName(floors[i]));
            // Riders reserve their place as they set off, as the special clients do.
            ElevatorFacility& car = *cars[static_cast<std::size_t>(floors[i])];
            car.deliverLine->ReservePlace();
            car.AssignDeliveryLine(*riders[i]);
        }
    }

    // The same clock that ElevatorRider writes to leftAt, so the two can be subtracted.
    double Now() const { return rig.engine.Time().time; }

    test::ChainRig rig;
    test::RigFacility* homes = nullptr;
    std::vector<ElevatorFacility*> cars;
    ElevatorManager* manager = nullptr;
    std::vector<ElevatorRider*> riders;
    std::vector<int> floors;
};

TEST(ElevatorTest, ARiderBelowWaitsUntilADepartureBringsTheCarDown) {
    ElevatorRig e;
    ElevatorRider& below = e.AddRider("Below", 0);
    ElevatorRider& above = e.AddRider("Above", 1);
    e.Start();
    // The elevator begins upstairs: car 1 is open and car 0 is shut, which is why the rider below
    // has to wait for a departure.
    EXPECT_EQ(e.manager->CurrentElevatorFloor(), 1);
    EXPECT_TRUE(e.cars[1]->elevatorAnim->GetBool("IsOpen"));
    EXPECT_FALSE(e.cars[0]->elevatorAnim->GetBool("IsOpen"));

    // The rider above boards and the car leaves; the one below is not served meanwhile.
    ASSERT_GT(e.rig.StepUntil([&] { return e.manager->IsDeparting(); }), 0);
    EXPECT_EQ(below.CurrentState(), S::IdleLine);
    // The argument is the floor of the one who asks, so 0 asks on behalf of a rider downstairs.
    EXPECT_FALSE(e.cars[0]->HasSpotReady(0.0f));
    ASSERT_GT(e.rig.StepUntil([&] { return e.manager->CurrentElevatorFloor() == 0; }), 0);
    EXPECT_FALSE(e.cars[0]->HasSpotReady(0.0f)) << "no seat below until the departure is over";
    // When the car counts as being below, the passenger's floor number and its object's layer have
    // already changed with it, although the departure is still running.
    EXPECT_EQ(above.CurrentFloor(), 0);
    EXPECT_EQ(above.GetGameObject().layer, LayerFromName("Floor0"));
    EXPECT_EQ(e.cars[0]->SeatsHandedOut(), 0);

    ASSERT_GT(e.rig.StepUntil([&] { return !e.manager->IsDeparting(); }), 0);
    // Exactly one entry: the ride let the passenger out once, not again when the departure ended.
    EXPECT_EQ(above.leftAt.size(), 1u);
    EXPECT_TRUE(e.cars[0]->HasSpotReady(0.0f));
    EXPECT_FALSE(e.cars[0]->HasSpotReady(1.0f)) << "a surface rider is not served by the car below";

    // Now the rider below rides up, alone.
    ASSERT_GT(e.rig.StepUntil([&] { return !below.leftAt.empty(); }), 0);
    // The return trip does the same in the other direction: the passenger ends on floor 1 with
    // that floor's layer, and the elevator is upstairs again.
    EXPECT_EQ(below.CurrentFloor(), 1);
    EXPECT_EQ(below.GetGameObject().layer, LayerFromName("Floor1"));
    EXPECT_EQ(e.manager->CurrentElevatorFloor(), 1);
}

TEST(ElevatorTest, ACarLeavesOnlyWhenEverySeatedRiderIsInsideThenLetsThemOutOnTime) {
    ElevatorRig e(2);
    ElevatorRider& first = e.AddRider("First", 1);
    ElevatorRider& second = e.AddRider("Second", 1);
    e.Start();
    ElevatorFacility& car = *e.cars[1];
    // Both seats must be handed out first. With one seat given, a car leaving with one rider
    // inside would be no mistake, and the test would prove nothing.
    ASSERT_GT(e.rig.StepUntil([&] { return car.SeatsHandedOut() == 2; }), 0);

    // Hold the second rider on its way to the seat: one inside of two seated keeps the car.
    ASSERT_GT(e.rig.StepUntil([&] { return car.WorkersInside().size() == 1; }), 0);
    // Picks whichever rider is not yet inside, so the test does not depend on who boards first.
    ElevatorRider& late = car.WorkersInside().front().Get() == &first ? second : first;
    ASSERT_EQ(late.CurrentState(), S::DeliverToSpot);
    // Kept so the rider can be put back on the same spot before it resumes, whatever happens to
    // its position while it is held.
    const Vector3 heldAt = late.GetTransform().Position();
    // Takes the rider out of the delivering state halfway. Its seat stays handed out, so the car
    // has two seats given and one rider inside.
    late.ChangeState(S::IdleLine, false);
    e.rig.Steps(300);
    EXPECT_FALSE(car.ReadyToDepart());
    EXPECT_FALSE(e.manager->IsDeparting());
    EXPECT_TRUE(car.elevatorAnim->GetBool("IsOpen"));

    // A rider walking home past the seat's point does not count as riding.
    const S before = late.CurrentState();
    // The call below is made by hand in the homeward state, and the count must stay at 1. The
    // earlier state is put back afterwards so that the hold goes on unchanged.
    late.ChangeState(S::ReturnToWorkSpot, false);
    car.WorkerGotInside(late);
    EXPECT_EQ(car.WorkersInside().size(), 1u);
    late.ChangeState(before, false);

    // Position first, then state, so the rider continues its walk to the seat from where it was
    // stopped.
    late.GetTransform().SetPosition(heldAt);
    late.ChangeState(S::DeliverToSpot, false);
    ASSERT_GT(e.rig.StepUntil([&] { return car.WorkersInside().size() == 2; }), 0);
    e.rig.Steps(1);
    ASSERT_TRUE(e.manager->IsDeparting()) << "leaves at the next fixed step";
    // Zero point for the exit times. The first rider is expected 5.0 + 1.0 + 2.5 = 8.5 seconds
    // later and the second 0.5 after that, at about 9.0.
    const double departed = e.Now();
    EXPECT_FALSE(car.elevatorAnim->GetBool("IsOpen"));

    ASSERT_GT(e.rig.StepUntil([&] { return !second.leftAt.empty() && !first.leftAt.empty(); }, 1000), 0);
    // Sorted because either rider may be let out first; just the earlier and the later time
    // matter.
    std::vector<double> out{first.leftAt.front(), second.leftAt.front()};
    std::sort(out.begin(), out.end());
    // Each wait ends on the first frame past it: up to a step late, three times.
    EXPECT_NEAR(out[0] - departed, 5.0 + 1.0 + 2.5, 0.07);
    // A single wait lies between the two exits, hence a tighter tolerance than for the sum of
    // three waits above.
    EXPECT_NEAR(out[1] - out[0], 0.5, 0.03);
    // The doors now stand open at the other car, the one on the floor where the riders arrived.
    EXPECT_TRUE(e.cars[0]->elevatorAnim->GetBool("IsOpen"));

    ASSERT_GT(e.rig.StepUntil([&] { return !e.manager->IsDeparting(); }), 0);
    // A finished departure must leave nothing behind: no seats given, nobody inside and each seat
    // ready, or the next trip could not fill the car.
    EXPECT_EQ(car.SeatsHandedOut(), 0);
    EXPECT_TRUE(car.WorkersInside().empty());
    EXPECT_TRUE(car.HasSpotReady(1.0f) == false) << "the car is downstairs now";
    for (const Ref<WorkSpot>& seat : car.workSpots) EXPECT_TRUE(seat->IsReady()) << "seats are free again";
}

TEST(ElevatorTest, AFullCarLeavesWhileMoreRidersQueue) {
    ElevatorRig e(2);
    for (const char* name : {"A", "B", "C", "D"}) e.AddRider(name, 1);
    e.Start();
    ElevatorFacility& car = *e.cars[1];
    // Two seats, four riders: the two left in the queue can never board this trip, so waiting for an
    // empty queue would hold the car and the queue for ever.
    ASSERT_GT(e.rig.StepUntil([&] { return e.manager->IsDeparting(); }, 2000), 0);
    EXPECT_EQ(car.WorkersInside().size(), 2u);
    // Shows that the car left although riders were still waiting, so an empty queue is no
    // condition for leaving.
    EXPECT_FALSE(car.deliverLine->IsEmpty());
    ASSERT_GT(e.rig.StepUntil([&] { return !e.manager->IsDeparting(); }, 2000), 0);
    int down = 0;
    // Counts riders let out at least once. Two of the four must have left after one trip, one for
    // each seat.
    for (const ElevatorRider* rider : e.riders) down += rider->leftAt.empty() ? 0 : 1;
    EXPECT_EQ(down, 2);
}

TEST(ElevatorTest, AnElevatorWithoutSeatsSaysSoAndNeverLeaves) {
    // Opened before the rig is built, so that messages written while the scene is made and woken
    // are caught too.
    LogCapture log;
    ElevatorRig e(0);
    e.AddRider("Stranded", 1);
    e.Start();
    EXPECT_TRUE(log.Contains("Elevator 'Car1' has no seats"));
    // The rider stays idle in the queue for all these steps: with no seat it can never board, and
    // an empty car must not leave.
    e.rig.Steps(600);
    EXPECT_FALSE(e.manager->IsDeparting());
    EXPECT_EQ(e.riders[0]->CurrentState(), S::IdleLine);
}

// --- Floors ----------------------------------------------------------------------------------------

class FloorSpot : public WorkSpot {
    // Adds no behaviour. The using-declaration below makes machineCollider public here, so the rig
    // can set it directly.
    NW_COMPONENT(FloorSpot)
public:
    using WorkSpot::machineCollider;
};

/// Two floors (the crypt below, the surface above), each with a hall, a spot, its worker and its
/// machine collider.
struct FloorRig {
    // Nests the objects as floor, hall, spot and machine, with the worker directly under the
    // floor. Both floors are placed at z = 40, so a later position of zero must come from waking.
    // The crypt is added first and gets index 0.
    FloorRig() {
        for (const std::string name : {"Crypt", "Surface"}) {
            GameObject& root = rig.Object(name, {0, 0, 40});
            Floor& floor = root.AddComponent<Floor>();
            // A mask with a single bit: 1 shifted by the layer's number, so each floor covers
            // exactly one layer.
            floor.floorLayerMask = 1 << LayerFromName(name == "Crypt" ? "Floor0" : "Floor1");
            GameObject& hallObject = rig.Object(name + "Hall", {0, 0, 40}, &root);
            test::RigFacility& hall = hallObject.AddComponent<test::RigFacility>();
            GameObject& spotObject = rig.Object(name + "Spot", {0, 0, 40}, &hallObject);
            FloorSpot& spot = spotObject.AddComponent<FloorSpot>();
            GameObject& workerObject = rig.Object(name + "Worker", {0, 0, 40}, &root);
            spot.worker = Ref<Worker>(&workerObject.AddComponent<Worker>());
            hall.workSpots.emplace_back(&spot);
            BoxCollider& collider =
                rig.Object(name + "Machine", {0, 0, 40}, &spotObject).AddComponent<BoxCollider>();
            spot.machineCollider = Ref<Collider>(&collider);
            machineOf.push_back(&collider);
            spots.push_back(&spot);
            floors.push_back(&floor);
        }
        manager = &rig.Object("Floors").AddComponent<FloorManager>();
        for (Floor* floor : floors) manager->floorArray.emplace_back(floor);
    }

    test::ChainRig rig;
    FloorManager* manager = nullptr;
    std::vector<Floor*> floors;
    std::vector<FloorSpot*> spots;
    std::vector<BoxCollider*> machineOf;
};

TEST(FloorTest, FloorsShareThePlaceAndNumberTheirWorkersFacilitiesAndLayers) {
    FloorRig f;
    f.rig.Wake();
    // Both floors were built 40 units away; waking has moved the crypt to the origin.
    EXPECT_EQ(f.floors[0]->GetTransform().Position(), Vector3(0.0f));
    EXPECT_EQ(f.floors[1]->Index(), 1);
    // The rig sets no floor number on workers, facilities or machine layers. The values here must
    // come from the floor's place in the manager's array.
    EXPECT_EQ(f.spots[0]->worker->CurrentFloor(), 0);
    EXPECT_EQ(f.spots[1]->worker->CurrentFloor(), 1);
    EXPECT_EQ(f.spots[0]->parentFacility->FloorLevel(), 0);
    EXPECT_EQ(f.machineOf[0]->GetGameObject().layer, LayerFromName("Floor0"));
    EXPECT_EQ(f.machineOf[1]->GetGameObject().layer, LayerFromName("Floor1"));
    // The surface is on show at the start, so the crypt's collider is expected to be off.
    EXPECT_EQ(f.manager->CurrentFloorIndex(), 1);
    EXPECT_FALSE(f.machineOf[0]->IsEnabled()) << "the crypt is not touchable from the surface";
    // No floor has the number 7, so the name falls back to a plain layer instead of an invented
    // one.
    EXPECT_EQ(Floor::GetLayerName(7), "Default");
}

TEST(FloorTest, ABrokenSpotOfTheNewFloorIsTappableAgainAfterASwitch) {
    FloorRig f;
    f.rig.engine.System<TapRouter>();
    f.rig.Wake();
    int changes = 0;
    // The event is static and so not tied to this rig's manager. The subscription is declared
    // after the counter it captures by reference and is therefore destroyed before it.
    Subscription counted = FloorManager::UpdateMachineColliders.Subscribe([&changes] { ++changes; });

    f.manager->AscendFloor();  // already on top
    EXPECT_EQ(changes, 0);
    f.spots[0]->Break();
    // One call need not break the spot, so it is repeated up to 200 times. The assertion after the
    // loop stops the test if it is still working.
    for (int i = 0; i < 200 && !f.spots[0]->Is_Broken(); ++i) f.spots[0]->Break();
    ASSERT_TRUE(f.spots[0]->Is_Broken());

    f.manager->DescendFloor();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(f.machineOf[0]->IsEnabled()) << "the broken machine below can be fixed";
    // A collider is on here because its machine is broken, not because its floor is shown; the
    // floor on show matters for the tap mask instead.
    EXPECT_FALSE(f.machineOf[1]->IsEnabled()) << "the working one upstairs is hidden and not broken";
    f.manager->DescendFloor();  // already at the bottom
    // A switch that changes nothing must not raise the event, at the bottom just as at the top.
    EXPECT_EQ(changes, 1);
    f.manager->AscendFloor();
    // The hidden machine still follows its breakdown, but taps reach only the floor on show.
    const int tapMask = f.rig.engine.System<TapRouter>().layerMask;
    EXPECT_FALSE(LayerMask::Contains(tapMask, f.machineOf[0]->Layer()));
    EXPECT_TRUE(LayerMask::Contains(tapMask, f.machineOf[1]->Layer()));
}

}  // namespace
}  // namespace nw
