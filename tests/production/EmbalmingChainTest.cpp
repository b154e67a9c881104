/*
 * Follows clients, bodies and carriers along the embalming halls: counter, salt beds, tomb and the
 * walk home. The fixture builds a scene of dormant objects, so a test first makes and wires
 * facilities, lines, spots and walkers, then calls Awaken() and steps the engine. CounterTest adds
 * a reception with its queue, three salt beds and the tomb's retrieve line, and checks when a
 * client is let go and paid. The remaining tests cover tomb queues, hand-overs of nothing, a
 * client's animations and props, and a carrier that goes out at the end of a work cycle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "areas/AreaManager.h"
#include "platform/Animator.h"
#include "platform/LogCapture.h"
#include "platform/Rigidbody.h"
#include "production/EmbalmingSpots.h"
#include "production/EmbalmingWorkers.h"
#include "production/FinalFacility.h"
#include "production/FinalSpot.h"
#include "production/LineVariants.h"
#include "production/ResourceDeliveryFacility.h"
#include "production/ResourceDeliverySpot.h"
#include "production/SpawnWorker.h"
#include "support/DormantScene.h"
#include "support/ManagerScene.h"

namespace nw {
namespace {

using FT = Facility::FacilityType;
using State = Worker::WorkerState;

/// A counter whose cycle length and decoration models a test sets.
class TestCounter : public ResourceDeliveryFacility {
public:
    void SetBaseWorkTime(float seconds) { baseWorkTime = seconds; }
    void SetModels(GameObject& first, GameObject& second, GameObject& third) {
        model1 = Ref<GameObject>(&first);
        model2 = Ref<GameObject>(&second);
        model3 = Ref<GameObject>(&third);
    }
};

class LevelledCounterSpot : public ResourceDeliverySpot {
public:
    // Writes the field alone; the models do not follow by themselves, so a test calls ActiveModel
    // afterwards.
    void SetLevel(int level) { currentLevel = level; }
};

/// A final spot that counts what it is handed.
class CountingFinalSpot : public FinalSpot {
public:
    // Counts before handing on, and counts a null resource too. The qualified call runs the base
    // version rather than recursing. The using-declaration below keeps the base's other Receive
    // overloads visible, which this override would otherwise hide.
    void Receive(std::shared_ptr<Resource> resource) override {
        received += 1;
        FinalSpot::Receive(std::move(resource));
    }
    using FinalSpot::Receive;
    int received = 0;
};

// Shared ground for the tests. The make functions return references to components so a test can go
// on wiring them; that wiring belongs before Awaken(), because some spots and facilities report
// missing references when they wake.
class EmbalmingChainTest : public ::testing::Test {
protected:
    // Gives area 0 a gain for the counter and one for the tomb, and unlocks it. The members are
    // already built when this body runs, so the scene's managers can be used here.
    EmbalmingChainTest() {
        auto gains = std::make_shared<GainsSO>();
        gains->areas.resize(3);
        gains->areas[0].steps = {{FT::ResourceDelivery, 40.0f}, {FT::FinalDelivery, 300.0f}};
        scene.game->gainsSO = gains;
        scene.areas[0]->isUnlocked = true;
    }

    GameObject& Dormant(const std::string& name, GameObject* parent = nullptr) {
        return dormant.Dormant(name, parent);
    }

    // Points are children of the line, 0.9 apart along z. Four points from (10, 0, 0) stand at z =
    // 0, 0.9, 1.8 and 2.7, and give the line a capacity of four.
    template <class L>
    L& MakeLine(const std::string& name, int points, Vector3 start) {
        GameObject& object = Dormant(name);
        L& line = object.AddComponent<L>();
        for (int i = 0; i < points; ++i) {
            GameObject& point = Dormant(name + "P" + std::to_string(i), &object);
            point.GetTransform().SetPosition(start + Vector3(0.0f, 0.0f, 0.9f * static_cast<float>(i)));
            line.points.emplace_back(&point.AddComponent<Point>());
        }
        return line;
    }

    // Sets the body and animator references by hand. Other references, such as a spot's worker,
    // are left to the test.
    template <class W = Worker>
    W& MakeWalker(const std::string& name, Vector3 position = Vector3(0.0f)) {
        GameObject& object = Dormant(name);
        object.GetTransform().SetPosition(position);
        W& walker = object.AddComponent<W>();
        walker.body = Ref<Rigidbody>(&object.AddComponent<Rigidbody>());
        walker.anim = Ref<Animator>(&object.AddComponent<Animator>());
        return walker;
    }

    // Puts the facility in the unlocked area 0, so its type can be matched with the gains set up
    // in the constructor.
    template <class F>
    F& MakeFacility(const std::string& name, FT type) {
        F& facility = Dormant(name).AddComponent<F>();
        facility.facilityType = type;
        facility.parentArea = scene.areas[0]->area;
        facility.baseMovementSpeed = 2.0f;
        return facility;
    }

    // Adds the spot both as a child object and to the facility's list. Order counts: the first
    // spot made is the first in the list.
    template <class S>
    S& MakeSpot(Facility& facility, const std::string& name) {
        S& spot = Dormant(name, &facility.GetGameObject()).AddComponent<S>();
        facility.workSpots.emplace_back(&spot);
        return spot;
    }

    // Runs one frame so that start-up work is over, then clears the purse. Tests can therefore
    // compare Money() with zero without caring what the scene began with.
    void Awaken() {
        dormant.Awaken();
        app.engine->Frame(0.02f);
        scene.money->silverCoin.value = 0.0;
    }
    // Each frame lasts 0.02 seconds, so Steps(100) covers two seconds.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) app.engine->Frame(0.02f);
    }
    double Money() const { return scene.money->silverCoin.value; }

    // Order matters: the scene and the dormant objects are built from this engine, so it must be
    // declared first and is destroyed last.
    test::TestEngine app;
    test::ManagerScene scene{*app.engine};
    test::DormantScene dormant{*app.engine};
};

/// Reception → salt hall, with the tomb's retrieve line of four places.
class CounterTest : public EmbalmingChainTest {
protected:
    // Wires the whole path: the counter delivers to the salt hall, and its desk sends clients to
    // the tomb. Tests that need a broken path clear one of these references before or after
    // waking.
    CounterTest() {
        counter = &MakeFacility<TestCounter>("Reception", FT::ResourceDelivery);
        counter->SetBaseWorkTime(0.1f);  // a stray work cycle would end every five steps
        queue = &MakeLine<DeliveryLine>("Queue", 3, Vector3(0.0f));
        counter->deliverLine = Ref<Line>(queue);
        desk = &MakeSpot<LevelledCounterSpot>(*counter, "Desk");
        salt = &MakeFacility<Facility>("SaltHouse", FT::Facility1);
        // No carriers: a bed once used stays busy.
        for (const char* name : {"Bed1", "Bed2", "Bed3"}) beds.push_back(&MakeSpot<SaltSpot>(*salt, name));
        counter->deliverFacility = Ref<Facility>(salt);
        tomb = &MakeFacility<FinalFacility>("TombGate", FT::FinalDelivery);
        retrieve = &MakeLine<DeliveryLine>("Retrieve", 4, Vector3(10.0f, 0.0f, 0.0f));
        tomb->retrieveLine = Ref<DeliveryLine>(retrieve);
        desk->finalFacility = Ref<FinalFacility>(tomb);
    }

    /// A client at the front of the counter's queue, served as the queue serves it.
    void Serve(Worker& client) {
        // The place is reserved before the worker joins, so the line's count and its list agree.
        // The counter is then told by hand, which spares the client the walk to the front.
        queue->ReservePlace();
        queue->AddWorker(client, false);
        counter->OnFirstInDeliveryLine(client, *queue);
    }
    // Compares addresses, so it finds this very worker wherever it stands in the line.
    bool Queued(const Line& line, const Worker& worker) const {
        for (const Ref<Worker>& w : line.WorkersInLine())
            if (w.Get() == &worker) return true;
        return false;
    }

    TestCounter* counter = nullptr;
    DeliveryLine* queue = nullptr;
    LevelledCounterSpot* desk = nullptr;
    Facility* salt = nullptr;
    std::vector<SaltSpot*> beds;
    FinalFacility* tomb = nullptr;
    DeliveryLine* retrieve = nullptr;
};

TEST_F(CounterTest, HoldsItsClientUntilTheRetrieveLineAndTheNextHallHaveRoomThenPaysOnce) {
    Worker& first = MakeWalker("First");
    Worker& second = MakeWalker("Second");
    Awaken();

    // The retrieve line is full: the job waits, and waiting does not count as work.
    retrieve->workerAmount = retrieve->Count();
    Serve(first);
    // Two seconds are twenty cycles of 0.1 seconds, so a job that did count as work would have
    // finished and paid long before.
    Steps(100);
    EXPECT_TRUE(Queued(*queue, first));
    EXPECT_FALSE(beds[0]->isWorking());
    EXPECT_EQ(Money(), 0.0);

    retrieve->workerAmount = 0;
    // One frame is enough: the client changes lines, a bed is taken and the gain is paid in the
    // same step.
    Steps(1);
    EXPECT_FALSE(Queued(*queue, first));
    EXPECT_TRUE(Queued(*retrieve, first));
    EXPECT_EQ(retrieve->workerAmount, 1);
    // The place in the counter's queue must be given back, or the queue would fill up with clients
    // who have left.
    EXPECT_EQ(queue->workerAmount, 0);
    EXPECT_TRUE(beds[0]->isWorking());
    EXPECT_FALSE(beds[1]->isWorking());
    // Kept as the price of one job, so the test need not know how the gain is worked out.
    const double paid = Money();
    EXPECT_GT(paid, 0.0);
    Steps(100);
    EXPECT_EQ(Money(), paid);  // the same job never finishes twice
    EXPECT_EQ(retrieve->WorkersInLine().size(), 1u);
    EXPECT_EQ(desk->workProgress, 0.0f);
    EXPECT_TRUE(desk->IsReady());

    // Every salt bed is busy: the next client waits at the counter for one.
    beds[1]->Choose();
    beds[2]->Choose();
    Serve(second);
    Steps(50);
    EXPECT_TRUE(Queued(*queue, second));
    EXPECT_EQ(Money(), paid);
    // Frees one bed, and the waiting job finishes on the next frame without being served again.
    beds[2]->EndDelivery();
    Steps(1);
    EXPECT_TRUE(Queued(*retrieve, second));
    // Exact comparison is fine here: adding a double to itself gives exactly twice its value.
    EXPECT_EQ(Money(), 2.0 * paid);
}

TEST_F(CounterTest, IsReadyWhenTheNextHallIsAndNeverWithoutOne) {
    Awaken();
    EXPECT_TRUE(counter->HasSpotReady(0.0f));
    for (SaltSpot* bed : beds) bed->Choose();
    // The counter's own desk is idle, so the answer must come from the next hall, where the three
    // beds are now taken.
    EXPECT_FALSE(counter->HasSpotReady(0.0f));
    // An empty reference stands for a counter without a next hall. Neither floor may get a yes
    // from it.
    counter->deliverFacility = Ref<Facility>();
    EXPECT_FALSE(counter->HasSpotReady(0.0f));
    EXPECT_FALSE(counter->HasSpotReady(1.0f));
}

TEST_F(CounterTest, ACounterWithoutNextHallOrTombSaysSoAndSendsItsClientHome) {
    // Cleared before waking, because both messages are expected while the objects wake. The log is
    // opened before that for the same reason.
    counter->deliverFacility = Ref<Facility>();
    desk->finalFacility = Ref<FinalFacility>();
    Worker& client = MakeWalker("Client");
    LogCapture log;
    Awaken();
    EXPECT_TRUE(log.Contains("ResourceDeliveryFacility 'Reception' has no facility to deliver to"));
    EXPECT_TRUE(log.Contains("ResourceDeliverySpot 'Desk' has no final facility"));
    EXPECT_FALSE(counter->HasSpotReady(1.0f));  // its line holds the clients

    Serve(client);  // served all the same: nothing to wait for, nowhere to queue
    // With no tomb there is no retrieve line to join, so the client goes home. Its place and the
    // desk are freed all the same, and the queue is not blocked.
    EXPECT_EQ(client.CurrentState(), State::ReturnToWorkSpot);
    EXPECT_EQ(queue->workerAmount, 0);
    EXPECT_TRUE(desk->IsReady());
}

TEST_F(CounterTest, SendsASpecialClientOnToTheElevatorOnceItsLineHasRoom) {
    ElevatorFacility& lift = MakeFacility<ElevatorFacility>("Lift", FT::Facility4);
    // A single place, so setting the count to 1 below makes the elevator's queue full.
    Line& liftQueue = MakeLine<Line>("LiftQueue", 1, Vector3(20.0f, 0.0f, 0.0f));
    lift.deliverLine = Ref<Line>(&liftQueue);
    counter->elevatorFacility = Ref<ElevatorFacility>(&lift);
    Worker& pilgrim = MakeWalker("Pilgrim");
    pilgrim.MakeSpecial();
    Awaken();
    liftQueue.workerAmount = 1;

    LogCapture log;
    Serve(pilgrim);
    EXPECT_TRUE(log.Contains("Waiting for elevator"));
    // The pilgrim gives up its place at the counter at once, even though the elevator has no room
    // yet, so the clients behind it are not held up.
    EXPECT_FALSE(Queued(*queue, pilgrim));
    EXPECT_EQ(queue->workerAmount, 0);
    EXPECT_FALSE(desk->IsHandingOver());
    Steps(20);
    // Waits without setting off for as long as the elevator's line is full.
    EXPECT_NE(pilgrim.CurrentState(), State::WalkingToFacility);
    liftQueue.workerAmount = 0;
    // The wait is checked again each frame, so one step after a place frees up the pilgrim is on
    // its way.
    Steps(1);
    EXPECT_EQ(pilgrim.CurrentState(), State::WalkingToFacility);
    EXPECT_EQ(Money(), 0.0);  // a special client is not served at the counter
}

TEST_F(CounterTest, ShowsOneDecorationModelByTheDesksLevelOnlyOnceTheAreaIsBought) {
    GameObject& low = Dormant("Low");
    GameObject& mid = Dormant("Mid");
    GameObject& high = Dormant("High");
    counter->SetModels(low, mid, high);
    Awaken();
    // The cases sit on both sides of each border: 4 still shows the first model and 5 the second,
    // 9 still the second and 10 the third. 30 shows that there is no upper end.
    struct Case {
        int level;
        GameObject* shown;
    };
    for (const Case& c :
         {Case{0, &low}, Case{4, &low}, Case{5, &mid}, Case{9, &mid}, Case{10, &high}, Case{30, &high}}) {
        desk->SetLevel(c.level);
        // Called after each change of level, since setting the level does not refresh the models.
        // Checking all three models also proves that the earlier one was switched off.
        desk->ActiveModel(false);
        for (GameObject* model : {&low, &mid, &high})
            EXPECT_EQ(model->ActiveSelf(), model == c.shown) << c.level << " " << model->name;
    }
    scene.areas[0]->isUnlocked = false;
    // Level 0 would show the low model in an unlocked area. The last case left the high one on, so
    // finding it still active means the call changed nothing.
    desk->SetLevel(0);
    desk->ActiveModel(false);
    EXPECT_TRUE(high.ActiveSelf());  // a locked area keeps its look
}

TEST_F(EmbalmingChainTest, ATombWithoutRetrieveLineLeavesItsDeliverLineAlone) {
    FinalFacility& withRetrieve = MakeFacility<FinalFacility>("TombGate", FT::FinalDelivery);
    DeliveryLine& retrieve = MakeLine<DeliveryLine>("Retrieve", 3, Vector3(0.0f));
    withRetrieve.retrieveLine = Ref<DeliveryLine>(&retrieve);
    // Made without a retrieve line. The mason in its deliver line must not be moved or sent home
    // by an advance meant for retrieving families.
    FinalFacility& plain = MakeFacility<FinalFacility>("PyramidSite", FT::FinalDelivery);
    Line& deliver = MakeLine<Line>("Deliver", 3, Vector3(5.0f, 0.0f, 0.0f));
    plain.deliverLine = Ref<Line>(&deliver);
    Worker& mason = MakeWalker("Mason");
    Worker& family = MakeWalker("Family");
    Awaken();
    EXPECT_EQ(retrieve.GetFacility(), &withRetrieve);  // so the retrieve queue moves up

    deliver.ReservePlace();
    deliver.AddWorker(mason, false);
    plain.AdvanceDeliveryLine();
    EXPECT_EQ(deliver.WorkersInLine().size(), 1u);
    // The mason is still walking in line, the state it got on joining, so the call touched neither
    // the list nor the worker.
    EXPECT_EQ(mason.CurrentState(), State::WalkingLine);

    retrieve.ReservePlace();
    retrieve.AddWorker(family, true);
    withRetrieve.AdvanceDeliveryLine();
    // With a retrieve line the same call takes the waiting family out of it and sends it home.
    EXPECT_TRUE(retrieve.IsEmpty());
    EXPECT_EQ(family.CurrentState(), State::ReturnToWorkSpot);
}

TEST_F(EmbalmingChainTest, CarriersAndTheWrappingTableTakeNothingAsWellAsABody) {
    Facility& hall = MakeFacility<Facility>("Hall", FT::Facility3);
    WrapSpot& table = MakeSpot<WrapSpot>(hall, "Table");
    SaltWorker& salter = MakeWalker<SaltWorker>("Salter");
    OrgansWorker& organs = MakeWalker<OrgansWorker>("Organs");
    MummyWorker& mummy = MakeWalker<MummyWorker>("Mummy");
    Awaken();
    std::vector<Worker*> carriers{&salter, &organs, &mummy};
    for (Worker* carrier : carriers) {
        // A carrier may be handed nothing, for instance when a spot finished without a body; it
        // must cope and stay empty.
        carrier->Carry(nullptr);
        EXPECT_FALSE(carrier->CarriedResource()) << carrier->GetGameObject().name;
    }
    table.Receive(std::shared_ptr<Resource>());
    // The table starts work even though it got no body, so a missing resource does not stall the
    // hall.
    EXPECT_TRUE(table.isWorking());

    auto body = std::make_shared<Resource>();
    // The three carriers share one resource object. Comparing pointers shows that each holds that
    // object and not a copy.
    for (Worker* carrier : carriers) {
        carrier->Carry(body);
        carrier->Carry(nullptr);  // a none hand-over keeps what is held
        EXPECT_EQ(carrier->CarriedResource(), body) << carrier->GetGameObject().name;
    }
    table.Receive(body);
    EXPECT_EQ(table.CarriedResource(), body);
}

TEST_F(EmbalmingChainTest, AClientWhoDeliveredIdlesEmptyHandedAndTakesTheProductHome) {
    Facility& village = MakeFacility<Facility>("Village", FT::ResourceSpawn);
    WorkSpot& house = MakeSpot<WorkSpot>(village, "House");
    // The road has two points, so its last index is 1; the walk home is expected to begin there.
    house.workerPath = Ref<Waypoints>(&MakeLine<Line>("Road", 2, Vector3(0.0f, 0.0f, -5.0f)));
    SpawnWorker& client = MakeWalker<SpawnWorker>("Client");
    GameObject& body = Dormant("Body", &client.GetGameObject());
    GameObject& sarcophagus = Dormant("Sarcophagus", &client.GetGameObject());
    client.deliverObject = Ref<GameObject>(&body);
    client.retrieveObject = Ref<GameObject>(&sarcophagus);
    house.worker = Ref<Worker>(&client);
    Line& retrieve = MakeLine<Line>("Retrieve", 3, Vector3(0.0f));
    Awaken();
    Animator& anim = *client.anim;

    // Before delivering it waits in line with the cart.
    client.ChangeState(State::WalkingLine, true);
    client.ChangeState(State::IdleLine, false);
    // Triggers are read while still pending. The client has the cart, so it must ask for the
    // delivering pose and not the plain one.
    EXPECT_TRUE(anim.IsTriggerSet("IdleDeliver"));
    EXPECT_FALSE(anim.IsTriggerSet("Idle"));

    // From here the client counts as having delivered, which switches its walking and idling
    // triggers to the versions without a cart.
    client.OnDeliveryPoint();
    EXPECT_TRUE(client.Delivered());
    retrieve.AddWorker(client, true);
    EXPECT_TRUE(anim.IsTriggerSet("Walk"));
    EXPECT_FALSE(anim.IsTriggerSet("WalkDeliver"));
    client.ChangeState(State::IdleLine, false);
    EXPECT_TRUE(anim.IsTriggerSet("Idle"));
    EXPECT_FALSE(anim.IsTriggerSet("IdleDeliver"));
    // The earlier walking trigger must be cleared when the client stops, or the animator could
    // still react to it while the client stands in line.
    EXPECT_FALSE(anim.IsTriggerSet("Walk"));

    // Setting off home swaps the body for the sarcophagus and clears the delivered flag, so the
    // next trip starts with a body again.
    client.ChangeState(State::ReturnToWorkSpot, true);
    EXPECT_FALSE(body.ActiveSelf());
    EXPECT_TRUE(sarcophagus.ActiveSelf());
    EXPECT_FALSE(client.Delivered());
    EXPECT_EQ(client.waypoints.Get(), house.workerPath.Get());
    EXPECT_EQ(client.CurrentWaypointIndex(), 1);  // from the path's last point

    // Switching the object off stands for arriving home. It restores the props of the outward
    // trip: body shown, sarcophagus hidden.
    client.GetGameObject().SetActive(false);  // home: ready to bring the next body
    EXPECT_TRUE(body.ActiveSelf());
    EXPECT_FALSE(sarcophagus.ActiveSelf());
}

TEST_F(EmbalmingChainTest, AnEndOfCycleCarrierDeliversOncePerTripAndNeverQueues) {
    Facility& shop = MakeFacility<Facility>("SarcophagusShop", FT::MoneyLaundry);
    EndCycleSpot& bench = MakeSpot<EndCycleSpot>(shop, "Bench");
    EndCycleWorker& carrier = MakeWalker<EndCycleWorker>("Carrier");
    bench.worker = Ref<Worker>(&carrier);
    // Out and back along one path: the way home passes the delivery point again.
    GameObject& roadObject = Dormant("Road");
    Waypoints& road = roadObject.AddComponent<Waypoints>();
    for (int i = 0; i < 3; ++i) {
        // The points lie at x = 0, 2 and 4, with the delivery point in the middle, so it is met
        // once on the way out and once on the way back.
        GameObject& pointObject = Dormant("RoadP" + std::to_string(i), &roadObject);
        pointObject.GetTransform().SetPosition(Vector3(2.0f * static_cast<float>(i), 0.0f, 0.0f));
        Point& point = pointObject.AddComponent<Point>();
        if (i == 1) point.pointType = Point::PointType::Delivery;
        road.points.emplace_back(&point);
    }
    bench.workerPath = Ref<Waypoints>(&road);
    FinalFacility& tomb = MakeFacility<FinalFacility>("TombGate", FT::FinalDelivery);
    // This queue exists to show that it stays unused: the carrier heads for the altar itself and
    // takes no place here.
    Line& tombQueue = MakeLine<Line>("TombQueue", 2, Vector3(0.0f, 0.0f, 10.0f));
    tomb.deliverLine = Ref<Line>(&tombQueue);
    CountingFinalSpot& altar = MakeSpot<CountingFinalSpot>(tomb, "Altar");
    shop.deliverFacility = Ref<Facility>(&tomb);
    Awaken();

    // A second trip shows that the first left the carrier, the bench and the altar ready to be
    // used again.
    for (int trip = 1; trip <= 2; ++trip) {
        // Finishing the work is what sends the carrier off; the test gives it no other order.
        bench.FinishWork();
        EXPECT_EQ(carrier.CurrentState(), State::WalkingToFacility);
        EXPECT_EQ(carrier.GetSpotToDeliver(), &altar);
        EXPECT_FALSE(altar.Is_Available());  // reserved as it set off
        EXPECT_EQ(tombQueue.workerAmount, 0);
        // A limit of 2000 steps, or 40 seconds of game time, lets a stuck carrier fail the check
        // below rather than hang the test.
        int steps = 0;
        while (carrier.CurrentState() != State::Idle && steps++ < 2000) Steps(1);
        EXPECT_EQ(carrier.CurrentState(), State::Idle) << trip;
        // Equal to the trip number: a second delivery on the way home would already make it 2
        // after the first trip.
        EXPECT_EQ(altar.received, trip);
        EXPECT_TRUE(tombQueue.WorkersInLine().empty());
        EXPECT_TRUE(bench.IsReady());
    }
    // No place was left reserved in the tomb's queue, which would have reduced its room for
    // others.
    EXPECT_EQ(tombQueue.workerAmount, 0);
}

}  // namespace
}  // namespace nw
