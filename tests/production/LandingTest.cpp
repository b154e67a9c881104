/*
 * Checks a boat landing from both sides: porters who fill it with bodies and families who take
 * bodies away. The fixture builds the landing, its porters, the tents and the next facility in a
 * ChainRig; a test then wakes the rig and advances it with Run. Run also ends the porters' work
 * clips, since no animation does so here, and keeps the highest stored amount seen. Both sides
 * meet in the landing's stored amount, which limits how many porters set out and how many families
 * may leave.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures/ChainRig.h"
#include "platform/LogCapture.h"
#include "production/BoatPorter.h"
#include "production/LandingSpawnFacility.h"
#include "production/LandingSpot.h"
#include "production/ResourceSpawner.h"
#include "production/StorageFacility.h"

namespace nw {
namespace {

/// A landing whose porters' cycle a test can set.
class RigLanding : public StorageFacility {
public:
    // Goes through a derived class because the tests cannot set baseWorkTime from outside.
    void SetBaseWorkTime(float seconds) { baseWorkTime = seconds; }
};

// A boat landing in code: porters walk from their spot to the boat (x -1), back to the biers (x 1) and
// home; families wait in tents and take one body each to the next facility's queue.
class LandingTest : public ::testing::Test {
protected:
    // Each porter gets a lane of its own at z = i, so paths do not cross. Call this before
    // rig.Wake, which expects the links to be in place.
    RigLanding& MakeLanding(int sockets, int porters, int initial = 0) {
        RigLanding& storage = rig.MakeFacility<RigLanding>("Landing", 4.0f);
        storage.SetBaseWorkTime(0.1f);
        storage.autoRestart = true;
        storage.initialAmount = initial;
        // One socket holds one body, so the number of sockets is the capacity the tests count
        // against.
        for (int i = 0; i < sockets; ++i)
            storage.socketArray.emplace_back(&rig.Object("Body" + std::to_string(i)));
        for (int i = 0; i < porters; ++i) {
            const float z = static_cast<float>(i);
            LandingSpot& spot =
                rig.Object("Porter" + std::to_string(i), {0, 0, z}).AddComponent<LandingSpot>();
            GameObject& porterObject = rig.Object("Worker" + std::to_string(i), {0, 0, z});
            BoatPorter& porter = porterObject.AddComponent<BoatPorter>();
            porter.body = Ref<Rigidbody>(&porterObject.AddComponent<Rigidbody>());
            porter.anim = Ref<Animator>(&porterObject.AddComponent<Animator>());
            spot.worker = Ref<Worker>(&porter);
            spot.storageFacility = Ref<StorageFacility>(&storage);
            // The point types drive the trip: the body is picked up at the first point and handed
            // over at the second. The way home is a separate path.
            spot.workerPath =
                Ref<Waypoints>(&rig.Path("Trip" + std::to_string(i), {{-1, 0, z}, {1, 0, z}},
                                         {Point::PointType::GetResource, Point::PointType::Delivery}));
            spot.returnPath = Ref<Waypoints>(&rig.Path("Home" + std::to_string(i), {{0, 0, z}}));
            storage.workSpots.emplace_back(&spot);
            // Run and the tests go through this list to reach the porters.
            porterSpots.push_back(&spot);
        }
        return storage;
    }

    // A null landing leaves the link unset, which is the case the last test needs.
    LandingSpawnFacility& MakeFamilies(StorageFacility* landing, int tents) {
        LandingSpawnFacility& families = rig.MakeFacility<LandingSpawnFacility>("Tents", 2.0f);
        families.autoRestart = true;
        families.secondsToNext = 1.2f;  // a family every second: 1.2 / 1.2 - 0.6 x 0 washers
        if (landing != nullptr) families.landing = Ref<StorageFacility>(landing);
        for (int i = 0; i < tents; ++i) {
            // Tents start at z = 10, away from the porters' lanes, and every road ends at the same
            // point.
            const Vector3 door{0, 0, 10.0f + static_cast<float>(i)};
            ResourceSpawner& tent = rig.MakeSpot<ResourceSpawner>(families, "Tent" + std::to_string(i), door);
            tent.workerPath = Ref<Waypoints>(&rig.Path("Road" + std::to_string(i), {door, {20, 0, 10}}));
        }
        Facility& next = rig.MakeFacility("Reception", 1.0f);
        std::vector<Vector3> places;
        // Six places are more than the two tents used at most here, so a full queue does not hold
        // a family back.
        for (int i = 0; i < 6; ++i) places.emplace_back(30.0f + static_cast<float>(i), 0.0f, 10.0f);
        next.deliverLine = Ref<Line>(&rig.Path<Line>("Queue", places));
        families.deliverFacility = Ref<Facility>(&next);
        return families;
    }

    /// Steps `seconds`, ending every porter's work clip as its animation would; returns the trips begun.
    int Run(float seconds, RigLanding& landing) {
        int trips = 0;
        // The cast drops a part step, so a run may end slightly short of the time asked for.
        const int steps = static_cast<int>(seconds / test::ChainRig::kStep);
        for (int i = 0; i < steps; ++i) {
            rig.Steps(1);
            for (LandingSpot* spot : porterSpots) {
                // A porter in any other state has no clip to end, so just those at work are
                // counted as a trip.
                if (spot->worker->CurrentState() != Worker::WorkerState::Working) continue;
                spot->worker->OnAnimationEvent("FinishWork");
                ++trips;
            }
            // Sampled after every step and kept across runs, so a brief overshoot shows even if
            // the final amount is right.
            mostStored = std::max(mostStored, landing.Current_Amount());
        }
        return trips;
    }

    // A family is out when its worker's object is active; at home it is switched off.
    static int FamiliesOut(const Facility& families) {
        int out = 0;
        for (const Ref<WorkSpot>& tent : families.workSpots)
            out += tent->worker->GetGameObject().ActiveSelf() ? 1 : 0;
        return out;
    }

    test::ChainRig rig;
    std::vector<LandingSpot*> porterSpots;
    int mostStored = 0;
};

TEST_F(LandingTest, PortersFillTheLandingToItsCapacityAndLoseNoBody) {
    RigLanding& landing = MakeLanding(3, 2);
    rig.Wake();

    // Two porters for three biers: the third body is fetched by one porter alone, for the other
    // would bring a fourth that the landing cannot hold.
    const int trips = Run(30.0f, landing);
    EXPECT_EQ(landing.Current_Amount(), 3);
    // Equal numbers of trips and stored bodies show that no trip was wasted. Idle porters with
    // nothing carried or under way show that none is still on the road.
    EXPECT_EQ(trips, 3);
    EXPECT_EQ(mostStored, 3);
    for (LandingSpot* spot : porterSpots) {
        EXPECT_EQ(spot->worker->CurrentState(), Worker::WorkerState::Idle) << spot->GetGameObject().name;
        EXPECT_FALSE(spot->BodyUnderWay());
        EXPECT_FALSE(spot->worker->CarriedResource());
    }

    // A body taken away sends exactly one porter back to the boat.
    landing.RemoveFromStorage(1.0f);
    EXPECT_EQ(Run(10.0f, landing), 1);
    EXPECT_EQ(landing.Current_Amount(), 3);
}

TEST_F(LandingTest, EachFamilyTakesOneBodyAndNoneLeavesAnEmptyLanding) {
    // With no porters, the stock changes only through the families and the test itself.
    RigLanding& landing = MakeLanding(4, 0, 1);
    LandingSpawnFacility& families = MakeFamilies(&landing, 2);
    rig.Wake();

    // Five seconds would be enough for the second family at one per second, so it is the empty
    // landing that keeps it in.
    Run(5.0f, landing);
    EXPECT_EQ(FamiliesOut(families), 1) << "one body, one family";
    EXPECT_EQ(landing.Current_Amount(), 0);

    landing.AddToStorage(1.0f);
    Run(2.0f, landing);
    EXPECT_EQ(FamiliesOut(families), 2);
    EXPECT_EQ(landing.Current_Amount(), 0);
}

TEST_F(LandingTest, FamiliesWithoutALandingSayWhyAndStayHome) {
    LogCapture log;
    // The landing holds two bodies but is not linked to the families, so the missing link alone
    // keeps them home. Run still needs it for its count.
    RigLanding& landing = MakeLanding(2, 0, 2);
    LandingSpawnFacility& families = MakeFamilies(nullptr, 1);
    rig.Wake();
    Run(5.0f, landing);
    EXPECT_EQ(FamiliesOut(families), 0);
    EXPECT_TRUE(log.Contains("Spawner 'Tents' has no landing to take bodies from"));
}

}  // namespace
}  // namespace nw
