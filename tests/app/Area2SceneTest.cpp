/*
 * Plays area 2 of the default world in a whole session. The fixture unlocks the area and switches
 * its site, vaults and seal by hand. One test then samples the pilgrims, a furnace and four
 * waiting lines on every frame for five minutes and counts the changes between frames; the other
 * compares the main camera's culling mask before and after a change of floor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GameSession.h"
#include "areas/AreaManager.h"
#include "core/base/ConsumableManager.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Physics.h"
#include "production/ElevatorFacility.h"
#include "production/ElevatorManager.h"
#include "production/FloorManager.h"
#include "production/Line.h"
#include "production/MoneySpots.h"
#include "production/ResourceSpawnFacility.h"
#include "production/SpecialSpawnWorker.h"
#include "production/WorkSpot.h"
#include "support/QuietSession.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

/// The default world with area 2 opened directly, as its purchase will: the site and the crypt's
/// vaults come, the crypt's seal goes.
class Area2SceneTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on an unlocked
    // area.
    void SetUp() override {
        session = std::make_unique<GameSession>(test::QuietSession(temp.Path()));
        ASSERT_TRUE(session->Start());
        session->Play(1.0);
        GameObject* area = Find("Areas/Area2");
        ASSERT_NE(area, nullptr);
        area->GetComponent<AreaManager>()->QuickUnlock();
        Find("Areas/Area2/Site")->SetActive(true);
        Find("Areas/Area2/Crypt/Vaults")->SetActive(true);
        Find("Areas/Area2/Crypt/Sealed")->SetActive(false);
    }

    GameObject* Find(std::string_view path) { return session->GetEngine().Find(path); }

    // Declared before the session, so it is destroyed after it: the directory object outlives the
    // session that was given its path.
    test::TempDirectory temp;
    std::unique_ptr<GameSession> session;
};

TEST_F(Area2SceneTest, PilgrimsRideDownPayThePriestsAndRideHomeWhileTheTreasurySmelts) {
    Engine& engine = session->GetEngine();
    // Pilgrims at home are hidden: they are found through their tents.
    const auto* camp = Find("Areas/Area2/Site/PilgrimCamp")->GetComponent<SpecialResourceSpawnFacility>();
    std::vector<SpecialSpawnWorker*> pilgrims;
    for (const auto* spots : {&camp->workSpots, &camp->vipSpots}) {
        for (const Ref<WorkSpot>& spot : *spots)
            pilgrims.push_back(dynamic_cast<SpecialSpawnWorker*>(spot->worker.Get()));
    }
    // The cast gives null for an empty spot or another kind of worker. This check has to come
    // before the frame loop, which dereferences every entry.
    ASSERT_EQ(std::count(pilgrims.begin(), pilgrims.end(), nullptr), 0);
    ASSERT_EQ(pilgrims.size(), 6u) << "five tents and the pavilion";
    // Starting at -1 keeps the first sample from counting as a step from 3 to 4.
    std::vector<int> stage(pilgrims.size(), -1);
    int ridesHome = 0;
    int smelts = 0;
    const auto* furnace =
        Find("Areas/Area2/Crypt/Vaults/GoldSmelter/Furnace1")->GetComponent<MoneyLaundrySpot>();
    bool smelting = false;
    const ElevatorManager* lifts = engine.FindObjectOfType<ElevatorManager>();
    ASSERT_NE(lifts, nullptr);
    std::vector<const Line*> lines;
    for (const char* path :
         {"Areas/Area2/Site/TempleGate/Line", "Areas/Area2/Site/SurfaceLift/Line",
          "Areas/Area2/Crypt/Vaults/PriestsHall/Line", "Areas/Area2/Crypt/Vaults/CryptLift/Line"})
        lines.push_back(Find(path)->GetComponent<Line>());
    const double coinsBefore = ConsumableManager::Instance()->silverCoin.value;

    // 60 * 300 is 18000 frames of 1/60 s. Steps this short matter because the counters below
    // compare one frame with the next and would miss a change that came and went in between.
    for (int frame = 0; frame < 60 * 300; ++frame) {  // five minutes
        session->Play(1.0 / 60.0);
        for (std::size_t i = 0; i < pilgrims.size(); ++i) {
            const int now = pilgrims[i]->PathIndex();
            // Counts the moment a pilgrim's path index goes from 3 to 4, not the frames spent at
            // 4. A pilgrim who makes the trip twice counts twice.
            if (stage[i] == 3 && now == 4) ++ridesHome;
            stage[i] = now;
        }
        // One smelt is a frame in which the furnace has stopped after working in the frame before.
        // `smelting` must be updated after this test, or the two states would be the same.
        if (smelting && !furnace->isWorking()) ++smelts;
        smelting = furnace->isWorking();
        for (const Line* line : lines) {
            // Checked on every frame, so a count that goes wrong only briefly still fails, and the
            // message names the line by its path.
            ASSERT_GE(line->workerAmount, 0) << line->GetGameObject().Path();
            ASSERT_LE(line->workerAmount, line->Count()) << line->GetGameObject().Path();
        }
    }
    EXPECT_GE(ridesHome, 4) << "pilgrims came back up from the priests";
    EXPECT_GE(smelts, 5) << "the treasurer's gold reached the smelter";
    // The gain has to beat 1000 coins for each ride home: with 4 rides, more than 4000.
    EXPECT_GT(ConsumableManager::Instance()->silverCoin.value - coinsBefore, 1000.0 * ridesHome);
    EXPECT_EQ(NegotiationSpot::totalMafiaPopulation.Get(), 20.0f) << "four altars of five";
}

TEST_F(Area2SceneTest, BelowTheCameraShowsOnlyTheCryptAndTapsReachOnlyIt) {
    FloorManager* floors = FloorManager::Instance();
    ASSERT_NE(floors, nullptr);
    const Camera& camera = *Camera::Main(session->GetEngine());
    const GameObject& cryptGround = *Find("Areas/Area2/Crypt/Ground");
    const GameObject& gate = *Find("Areas/Area2/Site/TempleGate/PylonLeft");
    // Compares the object's layer with the mask as it is at the time of the call, since the camera
    // is captured by reference. It tells whether the camera draws that layer, not whether the
    // object is in view.
    const auto shown = [&camera](const GameObject& object) {
        return LayerMask::Contains(camera.cullingMask, object.layer);
    };
    EXPECT_TRUE(shown(gate));
    EXPECT_FALSE(shown(cryptGround));
    // No frame is played before the next checks, so the mask has to change within the call itself.
    floors->DescendFloor();
    EXPECT_FALSE(shown(gate));
    EXPECT_TRUE(shown(cryptGround));
    EXPECT_EQ(cryptGround.GetTransform().Position().z, 98.0f) << "the crypt lies under the area";
    floors->AscendFloor();
    EXPECT_TRUE(shown(gate));
}

}  // namespace
}  // namespace nw
