/*
 * Checks how spawning facilities time, send and unlock their clients. The fixture builds houses
 * with hidden clients and a next facility with a queue, all dormant, so that a test can finish the
 * wiring before Awaken brings the scene to life. Time then moves in short frames or through
 * RunFor, and results are read from the spots, the queue and the purse. A second fixture adds a
 * camera, a price for new workers and two locked spots, to follow an unlock from payment to its
 * delayed opening.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "camera_input/CameraController.h"
#include "production/Line.h"
#include "production/Point.h"
#include "production/ResourceSpawnFacility.h"
#include "production/ResourceSpawner.h"
#include "production/Worker.h"
#include "progression/base/GlobalUpgrade.h"
#include "support/DormantScene.h"
#include "support/ManagerScene.h"

namespace nw {
namespace {

// Builds an upgrade line with several kinds at once, each with its own list of values by level.
// The argument is taken by value, so moving the lists out of it never touches the caller's data.
std::shared_ptr<UpgradesSO> UpgradeLine(std::vector<std::pair<UpgradeType, std::vector<float>>> kinds) {
    auto line = std::make_shared<UpgradesSO>();
    line->upgradesInfo.price = {1};
    for (auto& [type, values] : kinds) {
        Upgrade upgrade;
        upgrade.type = type;
        upgrade.values = std::move(values);
        line->upgradesInfo.upgrades.push_back(upgrade);
    }
    return line;
}

// The engine is declared first because both scene helpers are constructed from it; members are
// destroyed in reverse, so it also outlives them.
class SpawningFacilityTest : public ::testing::Test {
protected:
    GameObject& Dormant(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        return dormant.Dormant(name, parent, active);
    }

    Waypoints& Path(const std::string& name, std::vector<Vector3> positions, bool asLine = false) {
        return dormant.Path(name, positions, asLine);
    }

    /// A spawner spot whose hidden client walks a path ending at (10, 0, 0).
    template <class Spot = ResourceSpawner>
    Spot& MakeSpot(ResourceSpawnFacility& facility, bool active = true) {
        // The spot is attached under the facility but not added to any of its lists. The caller
        // decides whether it goes into workSpots or vipSpots, and a spot left out of both is
        // unknown to the spawner.
        GameObject& object = Dormant("Spawner", &facility.GetGameObject(), active);
        Spot& spot = object.AddComponent<Spot>();
        Worker& client = Dormant("Client", &object).AddComponent<Worker>();
        spot.worker = Ref<Worker>(&client);
        spot.workerPath = Ref<Waypoints>(&Path("Road", {{0, 0, 0}, {10, 0, 0}}));
        return spot;
    }

    /// A spawner with a client every second, sending to a facility whose line has `places` points.
    template <class Spawner = ResourceSpawnFacility>
    Spawner& MakeSpawner(int spots, int places = 3) {
        Spawner& spawner = Dormant("Houses").AddComponent<Spawner>();
        spawner.autoRestart = true;
        spawner.secondsToNext = 1.2f;  // 1.2 / 1.2 - 0.6 x 0 washers
        spawner.baseMovementSpeed = 1.0f;
        for (int i = 0; i < spots; ++i) spawner.workSpots.emplace_back(&MakeSpot(spawner));
        Facility& next = Dormant("Washing").AddComponent<Facility>();
        std::vector<Vector3> points;
        for (int i = 0; i < places; ++i) points.emplace_back(20.0f + static_cast<float>(i), 0.0f, 0.0f);
        // The cast to Line relies on the true passed as asLine; with a plain path it would be
        // invalid. The points start at x 20, well beyond the road's end at x 10, so a client's
        // position tells which of the two it has reached.
        queue = &static_cast<Line&>(Path("Queue", points, true));
        next.deliverLine = Ref<Line>(queue);
        spawner.deliverFacility = Ref<Facility>(&next);
        return spawner;
    }

    void Awaken() { dormant.Awaken(); }

    // A frame is 0.02 s, so 50 steps make one second, which is also the default interval between
    // clients here.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) app.engine->Frame(0.02f);
    }

    // Counts spots whose client is out, not trips made, so the result can never exceed the number
    // of spots.
    static int ClientsSent(const Facility& facility) {
        int sent = 0;
        for (const Ref<WorkSpot>& spot : facility.workSpots) sent += spot->Work_Finished() ? 1 : 0;
        return sent;
    }

    test::TestEngine app;
    test::ManagerScene scene{*app.engine};
    test::DormantScene dormant{*app.engine};
    // Points to the line of the latest MakeSpawner call; a test that builds two spawners sees the
    // second one's queue here.
    Line* queue = nullptr;
};

// Covers both sources of timing. With two washers the interval is 6 / 1.2 − 0.6 × 2 = 3.8 s; once
// an upgrade line is set it takes over, giving 6 / 2 = 3 s and a speed of 2 × 3 = 6.
TEST_F(SpawningFacilityTest, ClientTimingFollowsTheWashersOrTheUpgradeLine) {
    Facility& washing = Dormant("Washers").AddComponent<Facility>();
    for (int i = 0; i < 2; ++i) washing.workSpots.emplace_back(&Dormant("Washer").AddComponent<WorkSpot>());
    Upgradable& line = Dormant("Line").AddComponent<Upgradable>();
    line.upgradesSO = UpgradeLine({{UpgradeType::Frequency, {2.0f}}, {UpgradeType::Speed, {3.0f}}});
    ResourceSpawnFacility& spawner = MakeSpawner(1);
    spawner.secondsToNext = 6.0f;
    spawner.baseMovementSpeed = 2.0f;
    spawner.washingFacility = Ref<Facility>(&washing);
    ResourceSpawner& spot = static_cast<ResourceSpawner&>(*spawner.workSpots[0]);
    spot.upgradesSO = UpgradeLine({{UpgradeType::Speed, {5.0f}}});  // a spawner spot's own speed is ignored
    Awaken();
    // The washers count once they are unlocked, so this has to come before the timing is read.
    washing.InitializeWorkSpots(2);
    app.engine->Frame(0.02f);

    // Two unlocked washers: a client every 3.8 s, and from base speed 2 a walk at 3.7.
    EXPECT_FLOAT_EQ(spawner.TimeForNextClient(), 3.8f);
    EXPECT_FLOAT_EQ(spawner.BaseMovementSpeed(), 3.7f);
    EXPECT_FLOAT_EQ(spot.MoveSpeed(), 3.7f);
    spawner.upgradable = Ref<Upgradable>(&line);
    EXPECT_FLOAT_EQ(spawner.TimeForNextClient(), 3.0f);  // Frequency 2 halves the 6 s
    EXPECT_FLOAT_EQ(spawner.BaseMovementSpeed(), 6.0f);
    EXPECT_TRUE(spawner.Is_Fully_Unlocked());
}

// The first client appears at the road's end, x 10, instead of at its start, and one step later it
// already stands in the queue.
TEST_F(SpawningFacilityTest, TheFirstClientSkipsItsWalkAndQueuesAtTheNextStep) {
    ResourceSpawnFacility& spawner = MakeSpawner(1);
    Awaken();
    Worker& client = *spawner.workSpots[0]->worker;
    EXPECT_FALSE(client.GetGameObject().ActiveSelf());

    Steps(1);  // the counter starts full
    EXPECT_TRUE(client.GetGameObject().ActiveSelf());
    EXPECT_EQ(client.CurrentState(), Worker::WorkerState::WalkingToFacility);
    EXPECT_LT(glm::distance(client.GetTransform().Position(), Vector3(10, 0, 0)), 1e-5f);
    Steps(1);
    ASSERT_EQ(queue->WorkersInLine().size(), 1u);
    EXPECT_EQ(queue->WorkersInLine()[0], &client);
}

TEST_F(SpawningFacilityTest, APlainSpawnerSendsOneClientInItsLifeAndASpecialOneKeepsSending) {
    // Five places for three clients keep the line from filling up, so the difference between 1 and
    // 3 sent comes from the kind of spawner and not from the queue.
    ResourceSpawnFacility& plain = MakeSpawner(3, 5);
    SpecialResourceSpawnFacility& special = MakeSpawner<SpecialResourceSpawnFacility>(3, 5);
    Awaken();
    app.engine->RunFor(30.0, 0.1f);
    EXPECT_EQ(ClientsSent(plain), 1);
    EXPECT_EQ(ClientsSent(special), 3);
}

// The count pauses while the line is full; it neither runs on nor starts over. Half a second is
// counted first, and the remaining half is needed after the line clears.
TEST_F(SpawningFacilityTest, AFullLineFreezesTheCounterWhereItStands) {
    SpecialResourceSpawnFacility& spawner = MakeSpawner<SpecialResourceSpawnFacility>(1, 2);
    Facility& next = *spawner.deliverFacility;
    next.specialDeliveryLine = next.deliverLine;
    Awaken();
    Steps(25);  // half of the second counted
    // Two is the number of points in this line, so it now reads as full although no worker stands
    // in it.
    queue->workerAmount = 2;
    app.engine->RunFor(5.0, 0.1f);
    EXPECT_EQ(ClientsSent(spawner), 0);

    queue->workerAmount = 0;
    // 22 steps bring the count to 0.5 + 0.44 = 0.94 s, just short of a client. The six steps after
    // that reach 1.06 s. A counter that had run on would have sent one by now, and one that was
    // reset would still be waiting at the end.
    Steps(22);
    EXPECT_EQ(ClientsSent(spawner), 0);
    Steps(6);
    EXPECT_EQ(ClientsSent(spawner), 1);
}

TEST_F(SpawningFacilityTest, EverySpawnStartsTheCountFromZero) {
    SpecialResourceSpawnFacility& spawner = MakeSpawner<SpecialResourceSpawnFacility>(2);
    Awaken();
    app.engine->Frame(0.02f);
    // The frame above has counted 0.02 s, so adding 1.0 passes the one-second mark and sends the
    // first client. From zero again, 0.96 is too short, and 0.06 more makes 1.02 and sends the
    // second.
    for (auto [seconds, sent] : {std::pair{1.0f, 1}, {0.96f, 1}, {0.06f, 2}}) {
        spawner.SpawnCounter(seconds);
        EXPECT_EQ(ClientsSent(spawner), sent) << seconds;
    }
}

// The roll picks the kind of client first and availability comes second: a 7 with the VIP away
// sends nobody and does not fall back to a regular client. The cases 10 and 10.5 pin the limit,
// with 10 still on the VIP side.
TEST_F(SpawningFacilityTest, OnlyARollOfTenOrLessSendsAVipAndAwayVipsMeanNobody) {
    struct Case {
        float roll;
        bool vipReady;
        int regularSent;
        int vipSent;
    };
    for (const Case& c : {Case{7.0f, false, 0, 0}, Case{10.0f, true, 0, 1}, Case{10.5f, true, 1, 0}}) {
        SpecialResourceSpawnFacility& spawner = MakeSpawner<SpecialResourceSpawnFacility>(1);
        VIPResourceSpawner& vip = MakeSpot<VIPResourceSpawner>(spawner);
        // The VIP spot goes into vipSpots and not into workSpots, which is why its result is
        // checked apart from ClientsSent.
        spawner.vipSpots = {Ref<WorkSpot>(&vip)};
        Awaken();
        // One short frame is far below the one-second interval, so no client has left before the
        // roll is made.
        app.engine->Frame(0.02f);
        EXPECT_TRUE(spawner.workSpots[0]->worker->IsSpecial());
        EXPECT_TRUE(vip.worker->IsSpecial());
        // Choosing the VIP beforehand takes it out of reach for the roll that follows.
        if (!c.vipReady) vip.Choose();

        // The roll is passed in by hand, so the outcome does not depend on chance.
        spawner.EndIndividualWork(c.roll);
        EXPECT_EQ(ClientsSent(spawner), c.regularSent) << c.roll;
        EXPECT_EQ(vip.Work_Finished() ? 1 : 0, c.vipSent) << c.roll;
    }
}

class SpawnerPurchaseTest : public SpawningFacilityTest {
protected:
    SpawnerPurchaseTest() {
        GameObject& globals = app.engine->CreateGameObject("Global");
        camera = &globals.AddComponent<CameraController>();
        GlobalUpgrade& global = globals.AddComponent<GlobalUpgrade>();
        Upgradable& price = globals.AddComponent<Upgradable>();
        // This value is the price of a new worker: a purchase takes 100 silver, as the purse shows
        // in the test below.
        price.upgradesSO = UpgradeLine({{UpgradeType::WorkerAmount, {100.0f}}});
        global.globalUpgradesArray = {Ref<Upgradable>(&price)};
        scene.game->globalUpgrade = Ref<GlobalUpgrade>(&global);

        spawner = &MakeSpawner(2);
        spawner->autoRestart = false;
        // The two locked spots stand at different x positions, so the camera's centre tells which
        // one was bought. They are created inactive and added after the two open ones.
        for (float x : {5.0f, 6.0f}) {
            ResourceSpawner& spot = MakeSpot(*spawner, false);
            spot.GetTransform().SetPosition({x, 0, 7});
            spawner->workSpots.emplace_back(&spot);
            locked.push_back(&spot);
        }
        Awaken();
        app.engine->Frame(0.02f);
    }

    CameraController* camera = nullptr;
    ResourceSpawnFacility* spawner = nullptr;
    std::vector<ResourceSpawner*> locked;
};

// Payment and opening are separate moments. Silver is taken and the camera moves at once, while
// the worker count stays at 2 until the delay has passed.
TEST_F(SpawnerPurchaseTest, TheUnlockFollowsTheCameraAndTheSameSpotCannotBePaidTwice) {
    scene.money->silverCoin.value = 250.0;
    locked[0]->DoUpgrade(nullptr);
    EXPECT_EQ(scene.money->silverCoin.value, 150.0);
    EXPECT_EQ(camera->lastCenter, Vector3(5, 0, 7));
    EXPECT_EQ(spawner->Worker_Amount(), 2);

    // The spot is still closed but already has an unlock pending, so the second payment is refused
    // and the purse stays at 150.
    locked[0]->DoUpgrade(nullptr);  // the same spot again, before it opens
    EXPECT_EQ(scene.money->silverCoin.value, 150.0);
    locked[1]->DoUpgrade(nullptr);
    EXPECT_EQ(scene.money->silverCoin.value, 50.0);
    // Both locked spots are spoken for by now, so the extra grant adds nothing and the pending
    // count remains 2.
    spawner->AddNewWorker(1);  // a grant past the last spot
    EXPECT_EQ(spawner->PendingUnlocks(), 2);

    // Still closed after 0.7 s and open after 0.9 s in total: the delay lies between the two.
    app.engine->RunFor(0.7);
    EXPECT_EQ(spawner->Worker_Amount(), 2);
    app.engine->RunFor(0.2);
    for (const ResourceSpawner* spot : locked) {
        EXPECT_TRUE(spot->is_Unlocked);
        EXPECT_TRUE(spot->GetGameObject().ActiveSelf());
    }
    // A further two seconds show that nothing opens twice and that the pending count has returned
    // to zero.
    app.engine->RunFor(2.0);
    EXPECT_EQ(spawner->Worker_Amount(), 4);
    EXPECT_EQ(spawner->PendingUnlocks(), 0);
}

// Opening the spots directly leaves the pending unlock without a target. When it falls due it must
// still be cleared, without pushing the worker count past the four spots.
TEST_F(SpawnerPurchaseTest, AnUnlockDueWhenNothingIsLeftDoesNothing) {
    spawner->AddNewWorker(1);
    spawner->InitializeWorkSpots(4);  // the locked spots opened meanwhile
    app.engine->RunFor(1.0);
    EXPECT_EQ(spawner->Worker_Amount(), 4);
    EXPECT_EQ(spawner->PendingUnlocks(), 0);
}

TEST_F(SpawnerPurchaseTest, APaidUnlockStillComesAfterTheSpawnerWasDeactivated) {
    spawner->AddNewWorker(1);
    spawner->GetGameObject().SetActive(false);
    // Longer than the unlock delay, so the unlock would have come due during this time; the count
    // is still 2 right after reactivation and reaches 3 within the next second.
    app.engine->RunFor(2.0);
    spawner->GetGameObject().SetActive(true);
    EXPECT_EQ(spawner->Worker_Amount(), 2);
    app.engine->RunFor(1.0);
    EXPECT_EQ(spawner->Worker_Amount(), 3);
    EXPECT_EQ(spawner->PendingUnlocks(), 0);
}

}  // namespace
}  // namespace nw
