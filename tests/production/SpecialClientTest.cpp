/*
 * Follows one special client through a whole trip: from its tent to a gate, down a lift, to an
 * altar where it pays, up a second lift and home. TripRig lays out the stations and wires them
 * together, and Start wakes the scene and puts the client on the upper floor. The tests then step
 * the engine until a condition holds and read progress from the client's PathIndex, which moves on
 * as stages of the trip are completed. One test walks the intact trip, the other removes a station
 * and expects log messages and a client that still gets home.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/ConsumableManager.h"
#include "fixtures/ChainRig.h"
#include "platform/Layers.h"
#include "platform/LogCapture.h"
#include "production/ElevatorFacility.h"
#include "production/ElevatorManager.h"
#include "production/ElevatorPoint.h"
#include "production/ElevatorSpot.h"
#include "production/LineVariants.h"
#include "production/MoneySpots.h"
#include "production/ResourceDeliveryFacility.h"
#include "production/ResourceSpawnFacility.h"
#include "production/ResourceSpawner.h"
#include "production/SpecialSpawnWorker.h"

namespace nw {
namespace {

using S = Worker::WorkerState;
using P = Point::PointType;

/// A pilgrim whose offering the test sets, as the scene would.
class TripPilgrim : public SpecialSpawnWorker {
    // The using-declaration below places the inherited dirtyMoneyDeliver in the public section, so
    // that TripRig can write the offering directly.
    NW_COMPONENT(TripPilgrim)
public:
    using SpecialSpawnWorker::dirtyMoneyDeliver;
};

/// The pilgrims' trip in small: a tent, the temple gate's special line, a lift down, an altar, a lift
/// up and home again.
struct TripRig {
    // Builds the stations in the order the trip visits them, since later wiring takes pointers to
    // earlier objects. Nothing wakes here; tests may still change the wiring before they call
    // Start.
    TripRig() {
        money = &rig.Object("Money").AddComponent<ConsumableManager>();
        camp = &rig.MakeFacility<SpecialResourceSpawnFacility>("Camp", 4.0f);
        camp->autoRestart = true;
        camp->secondsToNext = 1.0f;
        tent = &rig.Object("Tent", {0, 0, 0}).AddComponent<ResourceSpawner>();
        GameObject& clientObject = rig.Object("Pilgrim", {0, 0, 0});
        client = &clientObject.AddComponent<TripPilgrim>();
        client->body = Ref<Rigidbody>(&clientObject.AddComponent<Rigidbody>());
        client->anim = Ref<Animator>(&clientObject.AddComponent<Animator>());
        tent->worker = Ref<Worker>(client);
        tent->workerPath = Ref<Waypoints>(&rig.Path("TentOut", {{0, 0, 0}, {0, 0, 2}}));
        // Listed from the tent outwards. Its far end at (5, 0, 5) is also where the surface lift's
        // first inside point stands, so the way home begins where the ride up ends.
        tent->returnPath = Ref<Waypoints>(&rig.Path("TentBack", {{0, 0, 0}, {2, 0, 3}, {5, 0, 5}}));
        camp->workSpots.emplace_back(tent);

        gate = &rig.MakeFacility<ResourceDeliveryFacility>("Gate", 1.0f);
        SpecialDeliveryLine& gateLine =
            rig.Path<SpecialDeliveryLine>("GateLine", {{0, 0, 3}, {0, 0, 4}, {0, 0, 5}});
        gateLine.resourceDeliveryFacility = Ref<ResourceDeliveryFacility>(gate);
        gate->specialDeliveryLine = Ref<Line>(&gateLine);
        // The spawner waits for room in its next facility's line: here that is the special line.
        gate->deliverLine = Ref<Line>(&gateLine);
        camp->deliverFacility = Ref<Facility>(gate);

        surfaceLift = &MakeLift("SurfaceLift", {{0, 0, 5}, {2, 0, 5}}, {{3, 0, 5}, {4, 0, 5}});
        gate->elevatorFacility = Ref<ElevatorFacility>(surfaceLift);

        hall = &rig.MakeFacility("Hall", 1.0f, 4.0f);
        hall->deliverLine = Ref<Line>(&rig.Path<Line>("HallLine", {{5, 0, 9}, {5, 0, 10}}));
        altar = &rig.MakeSpot<NegotiationSpot>(*hall, "Altar", {5, 0, 11}, false);
        altar->workerPath = Ref<Waypoints>(&rig.Path("ToHall", {{5, 0, 6}, {5, 0, 8}}));
        altar->deliveryPath = Ref<Waypoints>(&rig.Path("AltarStep", {{5, 0, 11}}, {P::Delivery}));

        cryptLift = &MakeLift("CryptLift", {{5, 0, 11}, {4, 0, 8}}, {{4, 0, 7}, {4, 0, 6}});

        elevator = &rig.Object("Elevator").AddComponent<ElevatorManager>();
        // Listed by floor: the crypt lift belongs to floor 0 and comes first, the surface lift to
        // floor 1.
        elevator->elevatorsArray = {Ref<ElevatorFacility>(cryptLift), Ref<ElevatorFacility>(surfaceLift)};
        // The position in this list is the stage of the trip: 0 gate, 1 surface lift, 2 hall, 3
        // crypt lift. PathIndex is compared with these numbers in the tests, so reordering the
        // list changes what they mean.
        camp->deliverFacilities = {Ref<Facility>(gate), Ref<Facility>(surfaceLift), Ref<Facility>(hall),
                                   Ref<Facility>(cryptLift)};
        client->dirtyMoneyDeliver = 1000;
    }

    // Gives a lift two seats, each with its own inside point, at z 5 and z 6. The approach path is
    // set on the first seat alone, while the queue becomes the lift's deliver line.
    ElevatorFacility& MakeLift(const std::string& name, const std::vector<Vector3>& approach,
                               const std::vector<Vector3>& queue) {
        ElevatorFacility& lift = rig.MakeFacility<ElevatorFacility>(name, 1.0f);
        lift.deliverLine = Ref<Line>(&rig.Path<ElevatorLine>(name + "Line", queue));
        for (int s = 0; s < 2; ++s) {
            ElevatorSpot& seat =
                rig.MakeSpot<ElevatorSpot>(lift, name + "Seat" + std::to_string(s), {}, false);
            ElevatorPoint& inside =
                rig.Path<ElevatorPoint>(name + "In" + std::to_string(s), {{5, 0, 5.0f + s}});
            // The point needs its own reference to the lift; being the seat's delivery path does
            // not set that field.
            inside.elevatorFacility = Ref<ElevatorFacility>(&lift);
            seat.deliveryPath = Ref<Waypoints>(&inside);
            if (s == 0) seat.workerPath = Ref<Waypoints>(&rig.Path(name + "Way", approach));
        }
        return lift;
    }

    void Start() {
        rig.Wake();
        // The surface floor numbers its workers as it wakes.
        client->SetFloor(1, "Floor1");
    }

    // Simulated time, so durations measured with it do not depend on how fast the test runs.
    double Now() const { return rig.engine.Time().time; }

    test::ChainRig rig;
    ConsumableManager* money = nullptr;
    SpecialResourceSpawnFacility* camp = nullptr;
    ResourceSpawner* tent = nullptr;
    TripPilgrim* client = nullptr;
    ResourceDeliveryFacility* gate = nullptr;
    ElevatorFacility* surfaceLift = nullptr;
    test::RigFacility* hall = nullptr;
    NegotiationSpot* altar = nullptr;
    ElevatorFacility* cryptLift = nullptr;
    ElevatorManager* elevator = nullptr;
};

// Checks each stage as it is reached: floor and layer after the ride down, the payment, the wait
// beside the altar, the ride up and the state left behind at home. A StepUntil result above zero
// means the condition was met within the step limit.
TEST(SpecialClientTest, APilgrimRidesDownPaysAtTheAltarWaitsWhileItWorksAndRidesHome) {
    TripRig t;
    t.Start();
    ASSERT_TRUE(t.client->IsSpecial());

    ASSERT_GT(t.rig.StepUntil([&] { return t.client->PathIndex() == 1; }, 3000), 0) << "left the gate";
    ASSERT_GT(t.rig.StepUntil([&] { return t.surfaceLift->WorkersInside().size() == 1; }, 3000), 0);
    ASSERT_GT(t.rig.StepUntil([&] { return t.client->PathIndex() == 2; }, 3000), 0) << "out of the car below";
    EXPECT_EQ(t.client->CurrentFloor(), 0);
    EXPECT_EQ(t.client->GetGameObject().layer, LayerFromName("Floor0"));

    // The offering is paid at the altar's step; the pilgrim then waits exactly as long as the altar works.
    ASSERT_GT(t.rig.StepUntil([&] { return t.altar->isWorking(); }, 3000), 0);
    const double paid = t.Now();
    EXPECT_EQ(t.altar->CurrentAmount(), 1000);
    EXPECT_EQ(t.client->CurrentState(), S::IdleLine);
    ASSERT_GT(t.rig.StepUntil([&] { return !t.altar->isWorking(); }, 3000), 0);
    const double worked = t.Now() - paid;
    // Both times are read between steps, so the measured span can miss the exact work time by a
    // fraction; the tolerance absorbs that.
    EXPECT_NEAR(worked, t.altar->WorkTime(), 0.03);
    // The altar has no upgrade line in this rig and still adds one per cent: 1000 + 10 = 1010.
    EXPECT_EQ(t.money->silverCoin.value, 1010.0) << "1000 back with the altar's one per cent";
    // Gives the client a moment to notice that the altar has finished before its state is read.
    t.rig.Steps(2);
    EXPECT_EQ(t.client->CurrentState(), S::WalkingToFacility) << "sets off as soon as the altar is done";
    EXPECT_EQ(t.client->PathIndex(), 3);

    ASSERT_GT(t.rig.StepUntil([&] { return t.client->PathIndex() == 4; }, 3000), 0) << "out of the car above";
    EXPECT_EQ(t.client->CurrentFloor(), 1);
    EXPECT_EQ(t.client->CurrentState(), S::ReturnToWorkSpot);
    ASSERT_GT(t.rig.StepUntil([&] { return !t.client->GetGameObject().ActiveSelf(); }, 3000), 0)
        << "home and hidden";
    // Back to −1 and not 0, because 0 is already the first stage; the final check of this test
    // relies on that to recognise a new departure.
    EXPECT_EQ(t.client->PathIndex(), -1) << "the next trip starts from the first stage";
    EXPECT_TRUE(t.tent->IsReady());
    // A seat that stayed handed out would be missing for later riders, so both lifts must end with
    // none taken.
    for (const ElevatorFacility* lift : {t.surfaceLift, t.cryptLift}) EXPECT_EQ(lift->SeatsHandedOut(), 0);
    // Every queue of the trip got its place back, and none went below empty.
    for (const Facility* stop :
         {static_cast<const Facility*>(t.surfaceLift), static_cast<const Facility*>(t.hall),
          static_cast<const Facility*>(t.cryptLift)})
        EXPECT_EQ(stop->deliverLine->workerAmount, 0) << stop->GetGameObject().name;
    // The gate's line is checked apart from the others because the client queued there through
    // specialDeliveryLine.
    EXPECT_EQ(t.gate->specialDeliveryLine->workerAmount, 0);

    // The camp sends the pilgrim again: a special spawner has no limit.
    ASSERT_GT(t.rig.StepUntil([&] { return t.client->PathIndex() >= 0; }, 3000), 0);
}

// A gap in the trip must not strand the client. The problem is reported once for the spawner at
// load and once for the client when it reaches that stage, and the client still ends up hidden at
// home.
TEST(SpecialClientTest, ATripNamingNoFacilitySaysSoAndThePilgrimGoesHome) {
    // Declared before the rig, so that messages logged while the scene is built and woken are
    // captured as well.
    LogCapture log;
    TripRig t;
    // The entry is emptied and not erased, so the crypt lift keeps its number 3 and the messages
    // can name stop 2. It has to happen before Start, because the first message is logged at load.
    t.camp->deliverFacilities[2] = Ref<Facility>();
    t.Start();
    // The intact trip heads home at 4, so a value above 4 is reached just when the client leaves
    // the normal sequence.
    ASSERT_GT(t.rig.StepUntil([&] { return t.client->PathIndex() > 4; }, 4000), 0);
    EXPECT_TRUE(log.Contains("Spawner 'Camp': stop 2 of its clients' trip names no facility"))
        << "said at load";
    EXPECT_TRUE(log.Contains("Client 'Pilgrim': stage 2 of its trip names no facility"));
    ASSERT_GT(t.rig.StepUntil([&] { return !t.client->GetGameObject().ActiveSelf(); }, 3000), 0)
        << "not left standing in the crypt";
}

}  // namespace
}  // namespace nw
