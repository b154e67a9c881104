/*
 * Sends a builder on whole trips and checks the blocks delivered, where it ends up and the speed
 * its animators get, then checks spot prices against a table. BuilderRig wires facility, spot,
 * worker, path and areas by hand and wakes them once; the tests then change the worker's state and
 * step the rig until the effect shows. The price test builds a plain rig of its own for each case.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "areas/Area.h"
#include "areas/AreaBuilder.h"
#include "areas/AreaManager.h"
#include "core/base/WorkSpotsValues.h"
#include "production/BuilderSpot.h"
#include "production/MinerFacility.h"
#include "production/Worker_Builder.h"
#include "production/fixtures/ChainRig.h"

namespace nw {
namespace {

using test::ChainRig;
using test::PositionOf;

/// Open the scene-set fields the designers fill in.
struct OpenBuilderSpot : BuilderSpot {
    using BuilderSpot::anim;
};
struct OpenMiner : MinerFacility {
    using MinerFacility::baseWorkTime;
};

/// A builder facility of one spot whose builder walks to a pyramid three metres away, delivering at the
/// path's last point to a builder area that raises area "Target".
struct BuilderRig {
    ChainRig rig;
    OpenMiner* facility = nullptr;
    OpenBuilderSpot* spot = nullptr;
    Worker_Builder* builder = nullptr;
    AreaBuilder* areaBuilder = nullptr;
    AreaManager* target = nullptr;

    // Wake comes last so that the references between worker, spot, path and areas are in place
    // when the components start.
    BuilderRig() {
        facility = &rig.Object("Miner").AddComponent<OpenMiner>();
        facility->baseMovementSpeed = 2.0f;
        facility->baseWorkTime = 4.0f;
        spot = &rig.MakeSpot<OpenBuilderSpot>(*facility, "Spot", Vector3(0.0f), false);
        spot->anim = Ref<Animator>(&spot->GetGameObject().AddComponent<Animator>());
        GameObject& body = rig.Object("Builder", Vector3(0.0f));
        builder = &body.AddComponent<Worker_Builder>();
        builder->body = Ref<Rigidbody>(&body.AddComponent<Rigidbody>());
        builder->anim = Ref<Animator>(&body.AddComponent<Animator>());
        spot->worker = Ref<Worker>(builder);
        spot->workerPath = Ref<Waypoints>(
            &rig.Path("ToPyramid", {{0, 0, 1}, {0, 0, 2}, {0, 0, 3}},
                      {Point::PointType::None, Point::PointType::None, Point::PointType::Delivery}));
        target = &rig.Object("Target").AddComponent<AreaManager>();
        areaBuilder = &rig.Object("BuilderArea").AddComponent<AreaBuilder>();
        areaBuilder->blocksPerDeliver = 3;
        areaBuilder->deliverBlocksArea = Ref<AreaManager>(target);
        target->areaBuilder = Ref<AreaBuilder>(areaBuilder);
        // Far more than the six blocks two trips bring, so the target is not completed during a
        // test.
        target->blocksNeeded = 1000;
        builder->areaBuilder = Ref<BlockDeliveryTarget>(areaBuilder);
        rig.Wake();
    }
};

TEST(BuilderTest, ABuilderDeliversOncePerTripAtThePyramidAndWalksTheSamePathHome) {
    BuilderRig b;
    Worker_Builder& builder = *b.builder;
    for (int trip = 1; trip <= 2; ++trip) {
        builder.ChangeState(Worker::WorkerState::WalkingToFacility, true);
        const int steps =
            b.rig.StepUntil([&] { return builder.CurrentState() == Worker::WorkerState::Idle; });
        ASSERT_GT(steps, 0) << "trip " << trip << " never came home";
        // Three blocks a trip give 3, then 6. A second drop on the way home would already show 6
        // after trip 1.
        EXPECT_EQ(b.target->blocksDelivered, 3 * trip) << "trip " << trip;
        // Back on the path's first point, having turned at the pyramid without passing it again.
        EXPECT_NEAR(PositionOf(builder).z, 1.0f, 0.5f);
    }
}

TEST(BuilderTest, ABuilderWithoutABuilderAreaStillWalksItsTrip) {
    BuilderRig b;
    // Cleared after the rig has woken, so the walk itself has to cope with the missing area; the
    // target then stays at 0.
    b.builder->areaBuilder = nullptr;
    b.builder->ChangeState(Worker::WorkerState::WalkingToFacility, true);
    EXPECT_GT(b.rig.StepUntil([&] { return b.builder->CurrentState() == Worker::WorkerState::Idle; }), 0);
    EXPECT_EQ(b.target->blocksDelivered, 0);
}

TEST(BuilderTest, OneCycleClipsLastOneWorkCycleWhileWalkingKeepsThePace) {
    BuilderRig b;
    b.rig.Steps(1);
    EXPECT_FLOAT_EQ(b.facility->WorkTime(), 4.0f);
    const float workTime = b.spot->WorkTime();
    ASSERT_GT(workTime, 0.0f);
    // If the two speeds were equal, the checks below could not tell a one-cycle clip from walking.
    // A work time of 4 s, for example, gives a multiplier of 0.25.
    ASSERT_NE(1.0f / workTime, b.spot->MoveSpeed());
    EXPECT_FLOAT_EQ(b.spot->anim->GetFloat("Speed_Multiplier"), 1.0f / workTime);

    b.builder->ChangeState(Worker::WorkerState::Working, false);
    b.rig.Steps(1);
    EXPECT_FLOAT_EQ(b.builder->anim->GetFloat("Speed_Multiplier"), 1.0f / workTime);
    // The same animator value now has to switch from work pace to walking pace, and a step must
    // run after the state change before it is read.
    b.builder->ChangeState(Worker::WorkerState::WalkingToFacility, true);
    b.rig.Steps(1);
    EXPECT_FLOAT_EQ(b.builder->anim->GetFloat("Speed_Multiplier"), b.spot->MoveSpeed());
}

TEST(MinerFacilityTest, SpotPricesComeFromTheBuildersRowOfItsArea) {
    WorkSpotsValues values;
    values.builders = {BuilderSpots{{10, 20}}, BuilderSpots{{30, 40, 50}}};
    struct Case {
        bool withArea;
        bool withManager;
        int areaIndex;
        int spot;
        const WorkSpotsValues* table;
        int price;
    };
    // The area's index picks the row and the spot the column: row 1, spot 2 is 50 and row 0, spot
    // 1 is 20. The rest give 0: a spot past the row's end, a negative spot, a row past the table,
    // no table, an area without a manager and no area.
    for (const Case& c : {Case{true, true, 1, 2, &values, 50},
                          {true, true, 0, 1, &values, 20},
                          {true, true, 1, 3, &values, 0},
                          {true, true, 1, -1, &values, 0},
                          {true, true, 2, 0, &values, 0},
                          {true, true, 1, 0, nullptr, 0},
                          {true, false, 0, 0, &values, 0},
                          {false, false, 0, 0, &values, 0}}) {
        ChainRig rig;
        GameObject& areaObject = rig.Object("Area");
        MinerFacility& miner = rig.Object("Miner", Vector3(0.0f), &areaObject).AddComponent<MinerFacility>();
        // The parent object exists in every case and only its components vary, so having a parent
        // is not enough to get a price.
        if (c.withArea) {
            Area& area = areaObject.AddComponent<Area>();
            area.facilities.emplace_back(&miner);
            if (c.withManager) areaObject.AddComponent<AreaManager>().SetIndex(c.areaIndex);
        }
        rig.Wake();
        EXPECT_EQ(miner.GetWorkerSpotPrice(c.table, c.spot), c.price)
            << "area " << c.withArea << c.withManager << " row " << c.areaIndex << " spot " << c.spot;
    }
}

}  // namespace
}  // namespace nw
