/*
 * Checks the Worker's state machine: which animator triggers, path, waypoint index and place in
 * line each change of state leaves behind, and how a worker walks, queues, hands over its resource
 * and comes home. ChainRig supplies the engine, facilities, spots and paths; most objects are
 * wired before Wake. Many tests then write currentState, waypoints or the index directly, which
 * skips the transition, and call ChangeState to look at one transition alone. Others run steps
 * until the worker has arrived. Most cases build a new rig, so lines and triggers do not carry
 * over.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "areas/Area.h"
#include "areas/AreaManager.h"
#include "core/GameManager.h"
#include "platform/LogCapture.h"
#include "platform/Material.h"
#include "platform/TrailRenderer.h"
#include "production/Character.h"
#include "production/CharacterVisualSO.h"
#include "production/Resource.h"
#include "production/fixtures/ChainRig.h"

namespace nw {
namespace {

using S = Worker::WorkerState;
using test::ChainRig;
using test::PointPosition;
using test::PositionOf;

// The order matters: SetTriggers joins the names in this order, and the expected strings are
// written to match.
constexpr std::array<const char*, 5> kTriggers{"Walk", "Idle", "Work", "WalkDeliver", "IdleDeliver"};

// Called just before the step under test, so that triggers left by waking or an earlier transition
// are not taken for its result.
void ClearTriggers(Animator& anim) {
    for (const char* name : kTriggers) anim.ResetTrigger(name);
}

// Returns the names separated by single spaces, or an empty string when none is set. Comparing it
// checks the triggers that must be set and those that must not be in one go.
std::string SetTriggers(Animator& anim) {
    std::string set;
    for (const char* name : kTriggers) {
        if (anim.IsTriggerSet(name)) set += std::string(set.empty() ? "" : " ") + name;
    }
    return set;
}

/// A home facility A whose spot's worker walks to facility B, which has a 3-point line and one
/// worker-less spot with a delivery path.
struct TwoSteps {
    // The order of the members is the order of construction: rig has to come first since the
    // others are made by it, and worker has to follow home, whose worker it refers to.
    ChainRig rig;
    test::RigFacility& a = rig.MakeFacility("A", 2.0f);
    test::RigFacility& b = rig.MakeFacility("B", 2.0f, 100.0f);
    WorkSpot& home = rig.MakeSpot(a, "Home", Vector3(0.0f));
    WorkSpot& target = rig.MakeSpot(b, "Target", Vector3(6.0f, 0.0f, 2.0f), false);
    Waypoints& workerPath = rig.Path("WorkerPath", {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    // Made in any case, but linked to the home spot only when the constructor is asked to.
    Waypoints& returnPath = rig.Path("ReturnPath", {{1, 0, -1}, {2, 0, -1}});
    // The list of types is matched to the points from the first on, so the handover happens at the
    // first point.
    Waypoints& deliveryPath = rig.Path("DeliveryPath", {{6, 0, 1}, {6, 0, 2}}, {Point::PointType::Delivery});
    Line& line = rig.Path<Line>("Line", {{4, 0, 0}, {5, 0, 0}, {6, 0, 0}});
    Worker& worker = *home.worker;

    // All links are set before Wake. Tests that remove one afterwards do so on a chain that is
    // already awake.
    explicit TwoSteps(bool withReturnPath = false) {
        a.deliverFacility = Ref<Facility>(&b);
        b.deliverLine = Ref<Line>(&line);
        home.workerPath = Ref<Waypoints>(&workerPath);
        if (withReturnPath) home.returnPath = Ref<Waypoints>(&returnPath);
        target.deliveryPath = Ref<Waypoints>(&deliveryPath);
        rig.Wake();
    }
    Animator& Anim() { return *worker.anim; }
};

TEST(WorkerTest, ArrivalBoundIsOnTheSquaredDistance) {
    struct Case {
        float moveSpeed;
        float distance;
        bool arrived;
    };
    // Bound = MoveSpeed x 0.05 + 0.1 on the squared distance: radius 0.316, 0.447, 0.775.
    for (const Case& c : {Case{0, 0.31f, true},
                          {0, 0.32f, false},
                          {2, 0.44f, true},
                          {2, 0.45f, false},
                          {10, 0.77f, true},
                          {10, 0.78f, false}}) {
        // A new rig for every case leaves the worker exactly at the origin, so the point's x is
        // the distance.
        ChainRig rig;
        auto& facility = rig.MakeFacility("A", c.moveSpeed);
        WorkSpot& spot = rig.MakeSpot(facility, "Spot", Vector3(0.0f));
        Waypoints& path = rig.Path("Path", {{c.distance, 0, 0}});
        rig.Wake();
        spot.worker->waypoints = Ref<Waypoints>(&path);
        // Aims at the point without taking a step, so the distance is still the one in the table.
        spot.worker->OverrideCurrentWaypointIndex(0);
        // At speed 2 the bound is 2 x 0.05 + 0.1 = 0.2: 0.44 squared is 0.1936 and counts as
        // arrived, 0.45 squared is 0.2025 and does not.
        EXPECT_EQ(spot.worker->ArrivedAtWaypoint(), c.arrived)
            << "speed " << c.moveSpeed << " at " << c.distance;
    }
}

// Each frame measures the way to the target again, but only when the worker may have moved: moved by
// what carries it, by itself, or not at all, the arrival must follow.
TEST(WorkerTest, EachFrameMeasuresTheWayAgainOnceTheWorkerMoved) {
    ChainRig rig;
    // At speed 0 the worker does not walk by itself, and the bound shrinks to 0.1.
    auto& facility = rig.MakeFacility("A", 0.0f);
    WorkSpot& spot = rig.MakeSpot(facility, "Spot", Vector3(0.0f));
    Waypoints& path = rig.Path("Path", {{3, 0, 0}});
    GameObject& cart = rig.Object("Cart");
    rig.Wake();
    Worker& worker = *spot.worker;
    // From here on, moving the cart moves the worker too, although the worker's own local position
    // stays the same.
    worker.GetTransform().SetParent(&cart.GetTransform());
    worker.waypoints = Ref<Waypoints>(&path);
    worker.OverrideCurrentWaypointIndex(0);
    const auto arrivedAfterAFrame = [&] {
        // A frame of zero length: no time passes, so a change in the result comes from the moves
        // made by the test.
        rig.engine.Frame(0.0f);
        return worker.ArrivedAtWaypoint();
    };
    EXPECT_FALSE(arrivedAfterAFrame());
    // The second call in each place covers the frame in which nothing moved: the earlier answer
    // must still hold.
    EXPECT_FALSE(arrivedAfterAFrame());
    // Carries the worker from x = 0 onto the point at x = 3 without touching the worker itself.
    cart.GetTransform().SetPosition(Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_TRUE(arrivedAfterAFrame());
    EXPECT_TRUE(arrivedAfterAFrame());
    // Now the worker moves on its own while the cart stays, which puts the point 3 units away
    // again.
    worker.GetTransform().SetPosition(Vector3(0.0f));
    EXPECT_FALSE(arrivedAfterAFrame());
}

TEST(WorkerTest, StepLengthIsTheSpeedWhateverTheDistance) {
    for (float distance : {1.0f, 10.0f}) {
        ChainRig rig;
        auto& facility = rig.MakeFacility("A", 2.0f);
        WorkSpot& spot = rig.MakeSpot(facility, "Spot", Vector3(0.0f));
        // The second point lies further along the same axis, so the direction is the same
        // whichever of the two is the target.
        Waypoints& path = rig.Path("Path", {{distance, 0, 0}, {distance + 1, 0, 0}});
        rig.Wake();
        Worker& worker = *spot.worker;
        worker.waypoints = Ref<Waypoints>(&path);
        // Passing true restarts the path at point 0.
        worker.ChangeState(S::WalkingLine, true);
        rig.Steps(1);
        // A velocity taken from the unscaled way to the target would be 1 or 10 here instead of 2.
        EXPECT_NEAR(glm::length(worker.body->velocity), 2.0f, 1e-4f) << distance;
        EXPECT_NEAR(PositionOf(worker).x, 2.0f * ChainRig::kStep, 1e-4f) << distance;
        EXPECT_NEAR(worker.GetTransform().Forward().x, 1.0f, 1e-4f) << distance;
    }
}

TEST(WorkerTest, ChangingToTheCurrentStateDoesNothing) {
    for (S state : {S::Idle, S::WalkingToFacility, S::WalkingLine, S::IdleLine, S::DeliverToSpot,
                    S::ReturnToWorkSpot}) {
        // Both starting points are needed: with all triggers clear a newly set one shows up, with
        // all of them set a reset one does.
        for (bool triggersSet : {false, true}) {
            TwoSteps chain;
            Worker& worker = chain.worker;
            worker.waypoints = Ref<Waypoints>(&chain.deliveryPath);
            // Index 1 serves as a mark: restarting the path would turn it into 0.
            worker.OverrideCurrentWaypointIndex(1);
            // Written directly, so the worker is in the state without having entered it.
            worker.currentState = state;
            ClearTriggers(chain.Anim());
            if (triggersSet) {
                for (const char* name : kTriggers) chain.Anim().SetTrigger(name);
            }
            worker.ChangeState(state, true);
            EXPECT_EQ(SetTriggers(chain.Anim()), triggersSet ? "Walk Idle Work WalkDeliver IdleDeliver" : "")
                << static_cast<int>(state);
            EXPECT_EQ(worker.waypoints.Get(), &chain.deliveryPath) << static_cast<int>(state);
            EXPECT_EQ(worker.CurrentWaypointIndex(), 1) << static_cast<int>(state);
            // Entering WalkingToFacility normally takes a place in the next line, so a count of 0
            // shows that the entry did not run.
            EXPECT_EQ(chain.line.workerAmount, 0) << static_cast<int>(state);
        }
    }
}

TEST(WorkerTest, TransitionsLeaveThenEnterWithTheirTriggers) {
    struct Case {
        S from;
        S to;
        std::string set;                 // triggers set afterwards
        std::vector<const char*> reset;  // triggers set beforehand that must be reset
    };
    // An empty first string means that the animation goes on as it is, for example from
    // WalkingToFacility to WalkingLine, where the worker is already walking with its load.
    for (const Case& c : {
             Case{S::Idle, S::Working, "Work", {}},
             {S::Working, S::WalkingToFacility, "WalkDeliver", {"Idle"}},
             {S::WalkingToFacility, S::WalkingLine, "", {"Idle"}},
             {S::IdleLine, S::WalkingLine, "WalkDeliver", {"Idle", "IdleDeliver"}},
             {S::WalkingLine, S::IdleLine, "IdleDeliver", {"WalkDeliver"}},
             {S::IdleLine, S::DeliverToSpot, "WalkDeliver", {"IdleDeliver"}},
             {S::WalkingLine, S::DeliverToSpot, "", {"WalkDeliver"}},
             {S::IdleLine, S::ReturnToWorkSpot, "WalkDeliver", {"IdleDeliver"}},
             {S::DeliverToSpot, S::ReturnToWorkSpot, "", {}},
             {S::ReturnToWorkSpot, S::Idle, "Idle", {"Walk"}},
         }) {
        TwoSteps chain;
        // The states of waiting and walking in line need a path to stand on; the changes that
        // choose their own path replace it.
        chain.worker.waypoints = Ref<Waypoints>(&chain.line);
        chain.worker.currentState = c.from;
        ClearTriggers(chain.Anim());
        // Set after the clearing, so that these triggers are the only ones pending when the change
        // begins.
        for (const char* name : c.reset) chain.Anim().SetTrigger(name);
        chain.worker.ChangeState(c.to, true);
        // The comparison is exact. From IdleLine to WalkingLine, Idle and IdleDeliver are pending
        // beforehand and only WalkDeliver may remain, so leaving out a reset fails as surely as
        // leaving out a new trigger.
        EXPECT_EQ(SetTriggers(chain.Anim()), c.set)
            << static_cast<int>(c.from) << " -> " << static_cast<int>(c.to);
        EXPECT_EQ(chain.worker.CurrentState(), c.to);
    }
}

TEST(WorkerTest, EnteringAWalkTakesItsPath) {
    // The values index the paths array in the loop below, so both have to keep the same order.
    enum class Path { Line, Worker, Return, Delivery };
    struct Case {
        S from;
        S to;
        bool resetIndex;
        bool withReturnPath;
        bool withTarget;
        Path path;
        int index;
        int reserved;  // places taken in the next facility's line
    };
    // Walks home start at the far end: the return path has two points and gives index 1, the
    // worker path has three and gives index 2. Without a return path the worker path is walked
    // backwards.
    for (const Case& c : {
             Case{S::Working, S::WalkingToFacility, true, false, false, Path::Worker, 0, 1},
             {S::WalkingLine, S::DeliverToSpot, true, false, true, Path::Delivery, 0, 0},
             // Without a chosen spot the old path is kept and restarted.
             {S::IdleLine, S::DeliverToSpot, true, false, false, Path::Line, 0, 0},
             {S::DeliverToSpot, S::ReturnToWorkSpot, true, true, false, Path::Return, 1, 0},
             {S::DeliverToSpot, S::ReturnToWorkSpot, true, false, false, Path::Worker, 2, 0},
             // Leaving IdleLine steps the index back before entering aims at point 0.
             {S::IdleLine, S::WalkingLine, true, false, false, Path::Line, 0, 0},
             {S::IdleLine, S::WalkingLine, false, false, false, Path::Line, 1, 0},
         }) {
        TwoSteps chain(c.withReturnPath);
        Worker& worker = chain.worker;
        worker.waypoints = Ref<Waypoints>(&chain.line);
        // Starts at the front of the three-point line. Leaving IdleLine then goes from 2 back to
        // 1, which is what remains when the index is not reset.
        worker.OverrideCurrentWaypointIndex(2);
        worker.currentState = c.from;
        // Facility B has a single spot, so the one chosen is the target with the delivery path.
        if (c.withTarget) worker.SpotToDeliver(chain.b.ChooseSpot());
        worker.ChangeState(c.to, c.resetIndex);
        const std::array<const Waypoints*, 4> paths{&chain.line, &chain.workerPath, &chain.returnPath,
                                                    &chain.deliveryPath};
        const auto label =
            std::to_string(static_cast<int>(c.from)) + " -> " + std::to_string(static_cast<int>(c.to));
        EXPECT_EQ(worker.waypoints.Get(), paths[static_cast<std::size_t>(c.path)]) << label;
        EXPECT_EQ(worker.CurrentWaypointIndex(), c.index) << label;
        // Only the change to WalkingToFacility takes a place in the next facility's line.
        EXPECT_EQ(chain.line.workerAmount, c.reserved) << label;
    }
}

TEST(WorkerTest, StandingInLineFacesAlongTheLineAndKeepsThatFacing) {
    struct Case {
        int index;
        Vector3 facing;
    };
    // Elsewhere it faces the next point; at the front, the way from the point before.
    for (const Case& c : {Case{0, {1, 0, 0}}, {1, {0, 0, -1}}, {2, {0, 0, -1}}}) {
        TwoSteps chain;
        // Runs along +x and then turns to -z, so the two stretches call for different facings.
        Line& bent = chain.rig.Path<Line>("Bent", {{0, 0, 0}, {1, 0, 0}, {1, 0, -1}});
        // TwoSteps has already awakened its own objects; the second call is for the line just
        // added.
        chain.rig.Wake();
        Worker& worker = chain.worker;
        worker.waypoints = Ref<Waypoints>(&bent);
        worker.OverrideCurrentWaypointIndex(c.index);
        worker.currentState = S::WalkingLine;
        // False keeps the index from the table, so the worker stops at that point.
        worker.ChangeState(S::IdleLine, false);
        // Several steps, so that a facing which is only right at the moment of stopping would be
        // noticed.
        chain.rig.Steps(3);
        // Exact equality: the worker stands on the point itself, not merely within the arrival
        // radius.
        EXPECT_EQ(PositionOf(worker), PointPosition(bent, c.index));
        const Vector3 forward = worker.GetTransform().Forward();
        EXPECT_NEAR(glm::distance(forward, c.facing), 0.0f, 1e-4f) << c.index;
    }
}

TEST(WorkerTest, OnlyComingHomeMakesTheSpotReadyAgain) {
    for (S from : {S::ReturnToWorkSpot, S::Working, S::WalkingToFacility, S::IdleLine, S::DeliverToSpot}) {
        TwoSteps chain;
        chain.a.deliverFacility = Ref<Facility>();  // the worker leaves at once
        // Marks the home spot's work as finished. That mark is what coming home has to clear, and
        // what must survive the other ways into Idle.
        chain.home.FinishWork();
        ASSERT_EQ(chain.worker.CurrentState(), S::WalkingToFacility);
        // Gives the worker a speed, so that the zero checked at the end is the work of entering
        // Idle.
        chain.worker.body->velocity = Vector3(1.0f);
        chain.worker.currentState = from;
        chain.worker.ChangeState(S::Idle, true);
        const bool home = from == S::ReturnToWorkSpot;
        // The three answers go together: once the worker is home, the spot is no longer finished
        // but available and ready; otherwise it stays finished and can take nothing new.
        EXPECT_EQ(chain.home.Work_Finished(), !home) << static_cast<int>(from);
        EXPECT_EQ(chain.home.Is_Available(), home) << static_cast<int>(from);
        EXPECT_EQ(chain.home.IsReady(), home) << static_cast<int>(from);
        EXPECT_EQ(chain.worker.body->velocity, Vector3(0.0f));
        EXPECT_TRUE(chain.Anim().IsTriggerSet("Idle"));
    }
}

TEST(WorkerTest, DeliveryPointHandsOverToTheChosenSpotOrToNobody) {
    for (bool chosen : {true, false}) {
        TwoSteps chain;
        Worker& worker = chain.worker;
        auto resource = std::make_shared<Resource>();
        // The load is given directly, so neither a home spot nor a line takes part in this
        // delivery.
        worker.Carry(resource);
        worker.waypoints = Ref<Waypoints>(&chain.deliveryPath);
        worker.SpotToDeliver(chosen ? chain.b.ChooseSpot() : nullptr);
        worker.ChangeState(S::DeliverToSpot, true);
        // The handover happens on the way: the worker has to reach the delivery point before it
        // turns home. The result must be above 0 for the wait to count as successful.
        ASSERT_GT(chain.rig.StepUntil([&] { return worker.CurrentState() == S::ReturnToWorkSpot; }), 0)
            << chosen;
        // With a chosen spot the resource moves over and work there starts at once. Without one
        // the spot stays idle and the worker carries the same resource home.
        EXPECT_EQ(chain.target.isWorking(), chosen);
        EXPECT_EQ(chain.target.CarriedResource() == resource, chosen);
        EXPECT_EQ(worker.CarriedResource() == resource, !chosen);
        EXPECT_TRUE(chain.Anim().IsTriggerSet("Walk"));
        // Home along the worker path, from its last point.
        EXPECT_EQ(worker.waypoints.Get(), &chain.workerPath);
        EXPECT_EQ(worker.CurrentWaypointIndex(), 2);
    }
}

TEST(WorkerTest, AChosenSpotWithoutDeliveryPathIsLoggedAndTheWorkerStandsStill) {
    TwoSteps chain;
    // Removed after waking, so the spot can still be chosen but offers no way to reach it.
    chain.target.deliveryPath = Ref<Waypoints>();
    chain.worker.waypoints = Ref<Waypoints>(&chain.line);
    chain.worker.currentState = S::IdleLine;
    LogCapture log;
    chain.worker.SpotToDeliver(chain.b.ChooseSpot());
    // The log comes from this change, which is why capturing starts before it.
    chain.worker.ChangeState(S::DeliverToSpot, true);
    EXPECT_TRUE(log.Contains("has no deliveryPath"));
    // Still beside the old line path: if that were kept as the target, the steps below would move
    // the worker.
    const Vector3 before = PositionOf(chain.worker);
    chain.rig.Steps(20);
    EXPECT_EQ(PositionOf(chain.worker), before);
    EXPECT_EQ(chain.worker.body->velocity, Vector3(0.0f));
}

TEST(WorkerTest, GetResourcePointTakesFromTheFrontOfTheHomeLine) {
    for (bool queued : {true, false}) {
        ChainRig rig;
        auto& source = rig.MakeFacility("Source", 2.0f);
        auto& own = rig.MakeFacility("Own", 2.0f);
        WorkSpot& sourceSpot = rig.MakeSpot(source, "SourceSpot", {0, 0, 5});
        WorkSpot& ownSpot = rig.MakeSpot(own, "OwnSpot", Vector3(0.0f));
        // A line of one point, whose only place is also the front.
        Line& line = rig.Path<Line>("OwnLine", {{0, 0, 4}});
        // The first point is the one where the resource is taken; the second gives the worker
        // somewhere to go on to.
        Waypoints& path = rig.Path("OwnPath", {{1, 0, 0}, {2, 0, 0}}, {Point::PointType::GetResource});
        Waypoints& sourcePath = rig.Path("SourcePath", {{0, 0, 4.5f}});
        source.deliverFacility = Ref<Facility>(&own);
        own.deliverLine = Ref<Line>(&line);
        ownSpot.workerPath = Ref<Waypoints>(&path);
        sourceSpot.workerPath = Ref<Waypoints>(&sourcePath);
        rig.Wake();
        Worker& taker = *ownSpot.worker;
        Worker& giver = *sourceSpot.worker;
        auto resource = std::make_shared<Resource>();
        if (queued) {
            giver.GetResourceFromWorkSpot(resource);
            // Puts the giver into the line directly, without walking there, so it is waiting when
            // the taker arrives.
            own.AssignDeliveryLine(giver);
        }
        taker.ChangeState(S::WalkingToFacility, true);
        // Has to follow the change of state, because starting a walk can set WalkDeliver by
        // itself, as it does from Working. What is set later then comes from picking up the
        // resource.
        ClearTriggers(*taker.anim);
        // Index 1 means that the first point has been reached and dealt with.
        rig.StepUntil([&] { return taker.CurrentWaypointIndex() == 1; });
        EXPECT_EQ(taker.CarriedResource() == resource, queued);
        // The flag starts out true and is cleared by the handover; with nobody queued the resource
        // is never touched.
        EXPECT_EQ(resource->inCarriage, !queued);
        EXPECT_FALSE(giver.CarriedResource());
        // Relieved of its load, the giver heads home; one that was never queued is still Idle.
        EXPECT_EQ(giver.CurrentState(), queued ? S::ReturnToWorkSpot : S::Idle);
        EXPECT_TRUE(line.WorkersInLine().empty());
        // Both the list of workers and the count of places taken have to drop, or the line would
        // seem occupied to the next worker.
        EXPECT_EQ(line.workerAmount, 0);
        EXPECT_EQ(taker.anim->IsTriggerSet("WalkDeliver"), queued);
    }
}

TEST(WorkerTest, TeleportsToEitherEndOfItsPath) {
    for (bool reversed : {false, true}) {
        TwoSteps chain;
        chain.worker.waypoints = Ref<Waypoints>(&chain.workerPath);
        // Teleporting has to stop the body too, or the worker would drift off the point it was put
        // on.
        chain.worker.body->velocity = Vector3(3.0f);
        chain.worker.TeleportToEndOfWaypoints(reversed);
        // The worker path has points 0 to 2, so the plain call lands on 2 and the reversed one on
        // 0.
        const int end = reversed ? 0 : 2;
        EXPECT_EQ(chain.worker.CurrentWaypointIndex(), end);
        EXPECT_EQ(PositionOf(chain.worker), PointPosition(chain.workerPath, end));
        EXPECT_EQ(chain.worker.body->velocity, Vector3(0.0f));
    }
}

TEST(WorkerTest, WithoutANextFacilityItStaysAtTheEndOfItsPath) {
    TwoSteps chain;
    // Taken away after waking, so the spot still has its path but nowhere to deliver.
    chain.a.deliverFacility = Ref<Facility>();
    chain.worker.ChangeState(S::WalkingToFacility, true);
    chain.rig.Steps(300);
    EXPECT_EQ(chain.worker.CurrentState(), S::WalkingToFacility);
    // The arrival radius at speed 2 is the square root of 0.2, about 0.447, so the worker stops
    // inside 0.45.
    EXPECT_LT(glm::distance(PositionOf(chain.worker), PointPosition(chain.workerPath, 2)), 0.45f);
    EXPECT_EQ(chain.worker.CurrentWaypointIndex(), 3);  // one past the end, however long it stands
    EXPECT_TRUE(chain.line.WorkersInLine().empty());
}

// Writes the boost directly, so a test can switch it on and off without any taps.
class BoostedArea : public AreaManager {
public:
    void SetTapBoost(float boost) { tapBoost_ = boost; }
};

TEST(WorkerTest, TrailShowsDuringTapBoostAndHidesOnceItsFadeEnds) {
    ChainRig rig;
    auto& facility = rig.MakeFacility("A", 2.0f);
    WorkSpot& spot = rig.MakeSpot(facility, "Spot", Vector3(0.0f));
    GameObject& areaObject = rig.Object("Area");
    Area& area = areaObject.AddComponent<Area>();
    BoostedArea& manager = areaObject.AddComponent<BoostedArea>();
    // Together with the next line this links the worker's facility to the area and the area to its
    // manager, which is where the boost is set.
    area.facilities.emplace_back(&facility);
    manager.area = Ref<Area>(&area);
    GameObject& trailObject = rig.Object("Trail", Vector3(0.0f), &spot.worker->GetGameObject());
    spot.worker->trail = Ref<TrailRenderer>(&trailObject.AddComponent<TrailRenderer>());
    // Starts hidden, so that seeing it later means the boost has switched it on.
    trailObject.SetActive(false);
    rig.Wake();
    // Reads the colour anew on each call, so the same lambda serves before, during and after the
    // fade.
    const auto alpha = [&] { return spot.worker->trail->GetMaterial().GetColor("_BaseColor").a; };

    manager.SetTapBoost(2.0f);
    // Long enough for the trail to have become fully opaque.
    rig.Steps(15);
    EXPECT_TRUE(trailObject.ActiveSelf());
    EXPECT_FLOAT_EQ(alpha(), 1.0f);

    // 1 means no boost. The trail must not vanish at once: after 5 steps it is still there, and
    // after 15 in all it is hidden with an alpha of 0.
    manager.SetTapBoost(1.0f);
    rig.Steps(5);
    EXPECT_TRUE(trailObject.ActiveSelf());  // still fading out
    rig.Steps(10);
    EXPECT_FALSE(trailObject.ActiveSelf());
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
}

TEST(WorkerTest, TheGameDressesAWorkerAsAWorkerEachTimeItIsEnabled) {
    ChainRig rig;
    Worker& worker = rig.MakeWorker("Worker", Vector3(0.0f));
    Character& look = worker.GetGameObject().AddComponent<Character>();
    worker.character = Ref<Character>(&look);
    rig.Wake();
    EXPECT_EQ(look.visualChanges, 0);  // without a game manager nobody dresses it

    auto wardrobe = std::make_shared<CharacterVisualSO>();
    // With a single entry in the wardrobe, the visual the worker ends up with is certain.
    wardrobe->workerVisuals = {CharacterVisual{.hatIndex = 1}};
    rig.Object("Game").AddComponent<GameManager>().characterVisualSO = wardrobe;
    rig.Wake();
    // Switching off and on again is what triggers the dressing. The count of 1 afterwards also
    // shows that the second Wake did not dress a worker that was already awake.
    worker.GetGameObject().SetActive(false);
    worker.GetGameObject().SetActive(true);
    EXPECT_EQ(look.visualChanges, 1);
    EXPECT_EQ(look.lastKind, CharacterKind::Worker);
    EXPECT_EQ(look.CurrentVisual(), wardrobe->workerVisuals[0]);
}

TEST(WorkerTest, SetFloorPutsTheWholeBodyOnTheFloorsLayer) {
    struct Case {
        const char* mask;
        int layer;
        bool warned;
    };
    // "Floor0" and "Floor1" are known layers with the numbers 8 and 9. An unknown name falls back
    // to layer 0 and is logged.
    for (const Case& c : {Case{"Floor0", 8, false}, {"Floor1", 9, false}, {"Basement", 0, true}}) {
        ChainRig rig;
        auto& facility = rig.MakeFacility("A", 2.0f);
        Worker& worker = *rig.MakeSpot(facility, "Spot", Vector3(0.0f)).worker;
        GameObject& hat = rig.Object("Hat", Vector3(0.0f), &worker.GetGameObject());
        // A child of a child, so that reaching just the worker's direct children would not be
        // enough.
        GameObject& feather = rig.Object("Feather", Vector3(0.0f), &hat);
        // 3 is none of the expected results, so even the fallback to 0 has to be written to each
        // object to pass.
        worker.GetGameObject().layer = 3;
        hat.layer = 3;
        feather.layer = 3;
        rig.Wake();
        LogCapture log;
        worker.SetFloor(1, c.mask);
        // The floor number is kept apart from the layer: it is 1 even when the layer name is
        // unknown.
        EXPECT_EQ(worker.CurrentFloor(), 1);
        for (const GameObject* object : {&worker.GetGameObject(), &hat, &feather}) {
            EXPECT_EQ(object->layer, c.layer) << c.mask << " " << object->name;
        }
        EXPECT_EQ(log.Contains("Unknown layer"), c.warned) << c.mask;
    }
}

}  // namespace
}  // namespace nw
