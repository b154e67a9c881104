/*
 * Checks how workers queue between two facilities: joining, moving up, waiting for a free spot and
 * leaving from the front. Queue builds facility A with the walkers' homes and facility B with the
 * line and a single spot, and wakes them in its constructor. Tests then close or open that spot
 * with Block and Free and step until a worker reaches a state. The front of a line is its highest
 * point index, and places are reserved before a worker arrives, so workerAmount can exceed the
 * workers standing in line. The same setup serves the line variants through its template
 * parameters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/LogCapture.h"
#include "production/ElevatorFacility.h"
#include "production/ElevatorPoint.h"
#include "production/LineVariants.h"
#include "production/ResourceDeliveryFacility.h"
#include "production/fixtures/ChainRig.h"

namespace nw {
namespace {

using S = Worker::WorkerState;
using test::ChainRig;
using test::PointPosition;
using test::PositionOf;

/// Remembers what its line asks and hands it.
class WatchedFacility : public Facility {
public:
    // Every value the line passes when asking for a spot, in order; tests use it to tell whose
    // amount or floor was asked about.
    std::vector<float> asked;
    std::vector<Worker*> served;
    // Records the question and leaves the answer to the base class, so the line behaves as it
    // would with a plain facility.
    bool HasSpotReady(float value) override {
        asked.push_back(value);
        return Facility::HasSpotReady(value);
    }
    // Records without calling the base class, so the worker is not sent on and a repeated
    // hand-over would show as a second entry.
    void OnFirstInDeliveryLine(Worker& firstInLine, Line& /*line*/) override {
        served.push_back(&firstInLine);
    }
};

/// Walkers from facility A queue in the line of facility B, which has one worker-less spot. The
/// line's points are x = 0 .. n - 1; the walkers start behind it.
template <class L = Line, class F = WatchedFacility>
struct Queue {
    // The members below are built with the rig in declaration order, so it has to come first. The
    // line is made after b and before the spot.
    ChainRig rig;
    test::RigFacility& a = rig.MakeFacility("A", 2.0f);
    F& b = rig.MakeFacility<F>("B", 2.0f);
    L& line;
    WorkSpot& spot = rig.MakeSpot(b, "Spot", {2, 0, 3}, false);
    Waypoints& deliveryPath = rig.Path("DeliveryPath", {{2, 0, 2}, {2, 0, 3}}, {Point::PointType::Delivery});
    Waypoints& homePath = rig.Path("HomePath", {{-8, 0, 0}, {-7, 0, 0}});
    std::vector<Worker*> walkers;

    // All links are set before Wake at the end. With served false, b does not know the line,
    // though the line itself exists.
    Queue(int points, int walkerCount, bool served = true) : line(MakeLine(rig, points)) {
        a.deliverFacility = Ref<Facility>(&b);
        if (served) b.deliverLine = Ref<Line>(&line);
        spot.deliveryPath = Ref<Waypoints>(&deliveryPath);
        for (int i = 0; i < walkerCount; ++i) {
            WorkSpot& home =
                rig.MakeSpot(a, "Home" + std::to_string(i), {-1.0f - static_cast<float>(i), 0, 0});
            home.workerPath = Ref<Waypoints>(&homePath);
            walkers.push_back(home.worker.Get());
        }
        rig.Wake();
    }
    static L& MakeLine(ChainRig& r, int points) {
        std::vector<Vector3> positions;
        for (int i = 0; i < points; ++i) positions.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
        return r.Path<L>("Line", positions);
    }
    /// The walker reserves its place on setting out and joins at the end of its walk.
    void Join(Worker& walker) {
        walker.ChangeState(S::WalkingToFacility, true);
        b.AssignDeliveryLine(walker);
    }
    // True for an empty line as well, and walkers still on their way are not looked at, since they
    // are not in WorkersInLine yet.
    bool AllIn(S state) const {
        for (const Ref<Worker>& w : line.WorkersInLine()) {
            if (w->CurrentState() != state) return false;
        }
        return true;
    }
    // Choosing the spot takes it without sending anyone to it; EndDelivery in Free gives it back.
    void Block() { spot.Choose(); }
    void Free() { spot.EndDelivery(); }
};

TEST(LineTest, QueuesFromTheFrontAndMovesUpWithinTheStep) {
    Queue q(4, 3);
    q.Block();
    for (Worker* w : q.walkers) q.Join(*w);
    ASSERT_GT(q.rig.StepUntil([&] { return q.AllIn(S::IdleLine); }), 0);
    for (int p = 0; p < 3; ++p) {
        const Worker& w = *q.walkers[static_cast<std::size_t>(p)];
        // With four points the first to join stands at index 3, the next at 2 and the last at 1.
        EXPECT_EQ(w.LineIndex(), 3 - p);
        EXPECT_EQ(PositionOf(w), PointPosition(q.line, 3 - p));
    }
    EXPECT_TRUE(q.line.FirstOnLine());
    EXPECT_EQ(q.line.workerAmount, 3);

    q.Free();
    ASSERT_GT(q.rig.StepUntil([&] { return q.walkers[0]->CurrentState() == S::DeliverToSpot; }), 0);
    // In the step the front left, the others already head for their new places.
    for (int p = 1; p < 3; ++p) {
        EXPECT_EQ(q.walkers[static_cast<std::size_t>(p)]->CurrentState(), S::WalkingLine);
        // Everyone moves up by one: the second walker goes from index 2 to 3 and the third from 1
        // to 2.
        EXPECT_EQ(q.walkers[static_cast<std::size_t>(p)]->LineIndex(), 4 - p);
    }
    EXPECT_EQ(q.line.workerAmount, 2);
    // The new front does not count as first on the line until it has reached its place.
    EXPECT_FALSE(q.line.FirstOnLine());
    EXPECT_EQ(q.walkers[0]->GetSpotToDeliver(), &q.spot);
    EXPECT_FALSE(q.spot.Is_Available());

    ASSERT_GT(q.rig.StepUntil([&] { return q.AllIn(S::IdleLine); }), 0);
    EXPECT_EQ(PositionOf(*q.walkers[1]), PointPosition(q.line, 3));
    EXPECT_EQ(PositionOf(*q.walkers[2]), PointPosition(q.line, 2));
}

TEST(LineTest, FrontWaitsUntilASpotHasBeenReadyForHalfASecond) {
    Queue q(3, 1);
    Worker& front = *q.walkers[0];
    q.Block();
    q.Join(front);
    ASSERT_GT(q.rig.StepUntil([&] { return front.CurrentState() == S::IdleLine; }), 0);
    EXPECT_TRUE(q.line.FirstOnLine());
    EXPECT_EQ(PositionOf(front), PointPosition(q.line, 2));
    q.rig.Steps(200);
    EXPECT_EQ(front.CurrentState(), S::IdleLine);

    // A readiness shorter than the half second does not count.
    q.Free();
    // Twenty steps are short of the half second, which is about 25 steps here. Blocking the spot
    // again has to clear that time.
    q.rig.Steps(20);
    q.Block();
    q.rig.Steps(10);
    EXPECT_EQ(front.CurrentState(), S::IdleLine);

    q.Free();
    // The wait starts afresh: had the earlier 20 steps been kept, the front would leave after
    // about 5 more.
    const int steps = q.rig.StepUntil([&] { return front.CurrentState() == S::DeliverToSpot; });
    EXPECT_GE(steps, 24);
    EXPECT_LE(steps, 26);
}

TEST(LineTest, IsFullCountsWalkersOnTheirWay) {
    Queue q(3, 3);
    // Setting out already takes a place, so two walkers on the road and one in line fill three
    // points.
    q.walkers[0]->ChangeState(S::WalkingToFacility, true);
    q.walkers[1]->ChangeState(S::WalkingToFacility, true);
    EXPECT_FALSE(q.line.IsFull());
    q.Join(*q.walkers[2]);
    EXPECT_TRUE(q.line.IsFull());
    EXPECT_FALSE(q.line.IsEmpty());
    EXPECT_EQ(q.line.WorkersInLine().size(), 1u);

    // Taking the worker out gives up its place too, which leaves room again.
    EXPECT_EQ(q.line.GetWorker(), q.walkers[2]);
    EXPECT_FALSE(q.line.IsFull());
    EXPECT_EQ(q.line.GetWorker(), nullptr);  // the walkers keep their places
    // With nobody standing in line there is no front to send off, and the two reserved places must
    // survive.
    q.line.AdvanceLine();
    EXPECT_EQ(q.line.workerAmount, 2);
}

TEST(LineTest, AdvanceLineSendsTheFrontHomeAlongItsPathFromTheEnd) {
    Queue q(3, 2);
    q.Block();
    q.Join(*q.walkers[0]);
    q.Join(*q.walkers[1]);
    q.line.AdvanceLine();
    EXPECT_EQ(q.walkers[0]->CurrentState(), S::ReturnToWorkSpot);
    EXPECT_EQ(q.walkers[0]->waypoints.Get(), &q.homePath);
    // The home path has two points, and index 1 is its last, so the walker goes along it
    // backwards.
    EXPECT_EQ(q.walkers[0]->CurrentWaypointIndex(), 1);
    EXPECT_EQ(q.walkers[1]->LineIndex(), 2);
    EXPECT_EQ(q.line.workerAmount, 1);
}

TEST(LineTest, JumpingToTheLastPlaceAimsStraightAtIt) {
    Queue q(4, 2);
    q.Block();
    q.Join(*q.walkers[0]);
    // The place is reserved by hand because this walker skips the state change that does it in
    // Join. AddWorker expects the reservation to exist.
    q.line.ReservePlace();
    q.line.AddWorker(*q.walkers[1], true);
    EXPECT_EQ(q.walkers[1]->LineIndex(), 2);
    // The waypoint equals the line index from the start, so the walker does not pass through
    // points 0 and 1 first.
    EXPECT_EQ(q.walkers[1]->CurrentWaypointIndex(), 2);
    ASSERT_GT(q.rig.StepUntil([&] { return q.walkers[1]->CurrentState() == S::IdleLine; }), 0);
    EXPECT_EQ(PositionOf(*q.walkers[1]), PointPosition(q.line, 2));
}

TEST(LineTest, DeliveryLineFrontWaitsForRoomThenIsHandedToTheFacilityOnce) {
    Queue<DeliveryLine> q(3, 2);
    Worker& first = *q.walkers[0];
    Worker& second = *q.walkers[1];
    // Different amounts make it possible to see in b.asked which worker the line asked for.
    first.deliverAmount = 3;
    second.deliverAmount = 5;
    q.Block();
    q.Join(first);
    q.Join(second);
    ASSERT_GT(q.rig.StepUntil([&] { return q.AllIn(S::IdleLine); }), 0);
    q.rig.Steps(2);
    EXPECT_TRUE(first.anim->IsTriggerSet("Idle"));
    EXPECT_NE(std::find(q.b.asked.begin(), q.b.asked.end(), 3.0f), q.b.asked.end());
    // Cleared by hand so that a second setting of the trigger would be seen.
    first.anim->ResetTrigger("Idle");
    q.rig.Steps(100);
    EXPECT_FALSE(first.anim->IsTriggerSet("Idle"));  // set once only
    EXPECT_TRUE(q.b.served.empty());

    // Released by someone else while it waits: the next front gets a wait of its own.
    EXPECT_EQ(q.line.GetWorker(), &first);
    ASSERT_GT(q.rig.StepUntil([&] { return second.CurrentState() == S::IdleLine; }), 0);
    q.rig.Steps(2);
    q.Free();
    // Fifty steps are about twice the wait, enough for a second hand-over if the line did not stop
    // after one.
    q.rig.Steps(50);
    ASSERT_EQ(q.b.served.size(), 1u);
    EXPECT_EQ(q.b.served[0], &second);
    EXPECT_NE(std::find(q.b.asked.begin(), q.b.asked.end(), 5.0f), q.b.asked.end());
}

TEST(LineTest, SpecialDeliveryLineFrontWaitsForRoomInTheElevatorLine) {
    Queue<SpecialDeliveryLine> q(2, 2);
    auto& counter = q.rig.MakeFacility<ResourceDeliveryFacility>("Counter", 1.0f);
    auto& elevator = q.rig.MakeFacility<ElevatorFacility>("Elevator", 1.0f);
    Line& elevatorLine = q.rig.Path<Line>("ElevatorLine", {{0, 0, 9}});
    counter.elevatorFacility = Ref<ElevatorFacility>(&elevator);
    elevator.deliverLine = Ref<Line>(&elevatorLine);
    q.line.resourceDeliveryFacility = Ref<ResourceDeliveryFacility>(&counter);
    // The constructor has already woken the first objects; this wakes the counter and elevator
    // added since.
    q.rig.Wake();
    Worker& rider = *q.walkers[0];
    Worker& occupant = *q.walkers[1];
    // The elevator line has a single point, so one occupant makes it full.
    elevatorLine.ReservePlace();
    elevatorLine.AddWorker(occupant, false);
    q.Join(rider);
    ASSERT_GT(q.rig.StepUntil([&] { return rider.CurrentState() == S::IdleLine; }), 0);
    q.rig.Steps(100);
    EXPECT_EQ(rider.CurrentState(), S::IdleLine);
    EXPECT_TRUE(rider.anim->IsTriggerSet("Idle"));

    elevatorLine.GetWorker();
    q.rig.Steps(1);
    EXPECT_EQ(rider.CurrentState(), S::WalkingToFacility);
    // Once there is room the rider leaves along the path of its own work spot, not the line's.
    EXPECT_EQ(rider.waypoints.Get(), &q.homePath);
    EXPECT_TRUE(q.line.WorkersInLine().empty());
}

TEST(LineTest, MissingLinksAreLoggedAndTheFrontIsHeldOrSentOn) {
    {
        Queue q(2, 1, false);  // a line that no facility serves holds its front as if nothing were ready
        // Join would go through b's delivery line, which is unset here, so the worker is put in
        // line directly.
        q.line.ReservePlace();
        q.line.AddWorker(*q.walkers[0], false);
        q.rig.Steps(200);
        EXPECT_EQ(q.walkers[0]->CurrentState(), S::IdleLine);
        EXPECT_TRUE(q.line.FirstOnLine());
    }
    {
        Queue<SpecialDeliveryLine> q(2, 1);  // no elevator to wait for: the front walks on
        LogCapture log;
        q.Join(*q.walkers[0]);
        ASSERT_GT(q.rig.StepUntil([&] { return q.walkers[0]->CurrentState() == S::WalkingToFacility; }), 0);
        // One message for one front worker, even though the line is stepped many times.
        EXPECT_EQ(log.Count("has no elevator line"), 1);
    }
}

TEST(LineTest, ElevatorLineAsksWithTheFrontWorkersFloor) {
    Queue<ElevatorLine> q(2, 1);
    Worker& rider = *q.walkers[0];
    rider.SetFloor(1, "Floor1");
    q.Block();
    q.Join(rider);
    ASSERT_GT(q.rig.StepUntil([&] { return rider.CurrentState() == S::IdleLine; }), 0);
    // Drops what was asked before the rider stood at the front, so the values checked come from
    // its wait alone.
    q.b.asked.clear();
    q.rig.Steps(30);
    ASSERT_FALSE(q.b.asked.empty());
    for (float value : q.b.asked) EXPECT_EQ(value, 1.0f);
    q.Free();
    // The limit of 30 steps leaves a little more than the half-second wait.
    EXPECT_GT(q.rig.StepUntil([&] { return rider.CurrentState() == S::DeliverToSpot; }, 30), 0);
}

TEST(LineTest, ElevatorPointSeatsTheWorkerFacingBack) {
    ChainRig rig;
    auto& home = rig.MakeFacility("Home", 2.0f);
    auto& car = rig.MakeFacility<ElevatorFacility>("Car", 1.0f);
    WorkSpot& spot = rig.MakeSpot(home, "Spot", Vector3(0.0f));
    ElevatorPoint& seat = rig.Path<ElevatorPoint>("Seat", {{0, 0, 2}});
    seat.elevatorFacility = Ref<ElevatorFacility>(&car);
    rig.Wake();
    Worker& rider = *spot.worker;
    spot.FinishWork();  // the rider is away from its spot
    // The waypoints must be set before the state change, because the walk follows them.
    rider.waypoints = Ref<Waypoints>(&seat);
    rider.ChangeState(S::WalkingLine, true);
    ASSERT_GT(rig.StepUntil([&] { return rider.CurrentState() == S::Idle; }), 0);
    EXPECT_EQ(car.WorkersInside().size(), 1u);
    // The rider walks from z = 0 to the seat at z = 2, so a forward z of -1 means it has turned
    // round on arrival.
    EXPECT_NEAR(rider.GetTransform().Forward().z, -1.0f, 1e-4f);
    // The position is checked a few steps after it goes idle, which gives it time to settle on the
    // seat.
    rig.Steps(12);
    EXPECT_EQ(PositionOf(rider), PointPosition(seat, 0));
    EXPECT_TRUE(spot.Work_Finished());  // idling in a car is not coming home
}

}  // namespace
}  // namespace nw
