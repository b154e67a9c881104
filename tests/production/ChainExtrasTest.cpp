/*
 * Covers smaller parts of the production chain: tap targets, spots finished by a tap, resource
 * piles and a dissolve offset. Each test builds its objects dormant, sets their references and
 * only then calls Awaken, which also runs one frame; after that it acts and reads the result.
 * Coins and blocks live in the shared manager scene, so a loop over cases resets the one it reads
 * in each round.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/LogCapture.h"
#include "platform/Renderer.h"
#include "production/ClickResource.h"
#include "production/DissolveMaterialController.h"
#include "production/FinalResourceForm.h"
#include "production/Line.h"
#include "production/Point.h"
#include "production/ResourceFueledFacility.h"
#include "production/ResourcePile.h"
#include "production/TapToFinishWork.h"
#include "production/WorkSpot.h"
#include "production/Worker.h"
#include "support/DormantScene.h"
#include "support/ManagerScene.h"
#include "tutorial/TutorialManager.h"

namespace nw {
namespace {

using FT = Facility::FacilityType;

class ChainExtrasTest : public ::testing::Test {
protected:
    GameObject& Dormant(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        return dormant.Dormant(name, parent, active);
    }

    Waypoints& Path(const std::string& name, std::vector<Vector3> positions, bool asLine = false) {
        return dormant.Path(name, positions, asLine);
    }

    void Awaken() {
        dormant.Awaken();
        app.engine->Frame(0.02f);
    }

    int BlocksHeld() const {
        const std::vector<int>& blocks = scene.data->Player_Data().blocksPerLevel;
        return std::accumulate(blocks.begin(), blocks.end(), 0);
    }

    // The order matters: scene and dormant are built from app's engine, so app is declared first
    // and destroyed last.
    test::TestEngine app;
    test::ManagerScene scene{*app.engine};
    test::DormantScene dormant{*app.engine};
};

TEST_F(ChainExtrasTest, AFinishedFormEndsItsCycleOnceAndPulsesOnce) {
    TutorialManager& tutorial = app.engine->CreateGameObject("Tutorial").AddComponent<TutorialManager>();
    GameObject& object = Dormant("Sarcophagus");
    Animator& animator = object.AddComponent<Animator>();
    FinalResourceForm& form = object.AddComponent<FinalResourceForm>();
    form.anim = Ref<Animator>(&animator);
    ClickResource& target = object.AddComponent<ClickResource>();
    target.resourceForm = Ref<FinalResourceForm>(&form);
    Awaken();
    // A reference, so the later checks read the live count and not a copy taken before the taps.
    const int& pulses = app.engine->GetHaptics().impactPulses;

    // A tap made while this flag is set must not use up the form's single finish; the same target
    // still has to work afterwards.
    tutorial.preventClickThroughUI = true;
    target.OnTap();
    EXPECT_FALSE(form.hasTriggered());
    tutorial.preventClickThroughUI = false;
    target.OnTap();
    EXPECT_TRUE(form.hasTriggered());
    EXPECT_TRUE(animator.IsTriggerSet("Click"));
    EXPECT_EQ(pulses, 1);

    // Cleared by hand so that a second trigger would show. Neither another tap nor a direct call
    // may set it or pulse again.
    animator.ResetTrigger("Click");
    target.OnTap();
    form.TriggerEndCycle();
    EXPECT_FALSE(animator.IsTriggerSet("Click"));
    EXPECT_EQ(pulses, 1);
}

TEST_F(ChainExtrasTest, ATapEndsAnIdleSpotsWorkButNotOneWhoseWorkerIsAway) {
    auto gains = std::make_shared<GainsSO>();
    gains->areas.resize(1);
    gains->areas[0].steps = {{FT::Facility3, 10.0f}};
    scene.game->gainsSO = gains;

    for (bool stationed : {true, false}) {
        Facility& next = Dormant("Next").AddComponent<Facility>();
        // The cast relies on asLine being true, which makes Path build a Line.
        Line& line = static_cast<Line&>(Path("Queue", {{20, 0, 0}, {21, 0, 0}, {22, 0, 0}}, true));
        next.deliverLine = Ref<Line>(&line);
        Facility& facility = Dormant("Facility").AddComponent<Facility>();
        facility.facilityType = FT::Facility3;
        facility.parentArea = scene.areas[0]->area;
        facility.deliverFacility = Ref<Facility>(&next);
        GameObject& spotObject = Dormant("Spot", &facility.GetGameObject());
        WorkSpot& spot = spotObject.AddComponent<WorkSpot>();
        facility.workSpots = {Ref<WorkSpot>(&spot)};
        if (stationed) {
            spot.worker = Ref<Worker>(&Dormant("Worker", &spotObject).AddComponent<Worker>());
            // The road is 100 m long, so the worker is still walking at the second tap and its
            // spot cannot start another cycle.
            spot.workerPath = Ref<Waypoints>(&Path("Road", {{0, 0, 0}, {100, 0, 0}}));
        }
        TapToFinishWork& tap = spotObject.AddComponent<TapToFinishWork>();
        tap.workSpot = Ref<WorkSpot>(&spot);
        Awaken();
        // Both rounds share this money. From 0, one finished cycle pays the 10 of the gains table;
        // the second tap makes it 20 only for the spot without a worker.
        scene.money->silverCoin.value = 0.0;

        tap.OnTap();
        EXPECT_TRUE(spot.Work_Finished());
        EXPECT_EQ(scene.money->silverCoin.value, 10.0);
        tap.OnTap();  // a spot without a worker has nobody away and works again
        app.engine->Frame(0.02f);
        EXPECT_EQ(scene.money->silverCoin.value, stationed ? 10.0 : 20.0);
        if (stationed) {
            EXPECT_EQ(spot.worker->CurrentState(), Worker::WorkerState::WalkingToFacility);
            EXPECT_EQ(line.workerAmount, 1);  // no second hand-over of the same worker
        }
    }
}

TEST_F(ChainExtrasTest, CollectingAPileFillsTheStorageOrTheBlocksBelowTen) {
    struct Case {
        bool storage;
        int held;
        int blocksAfter;
        int storedAfter;
    };
    // Ten limits what is held before the tap, not the result: 5 held plus 7 collected makes 12,
    // while 10 held stays 10. With a storage the 7 pieces go there and the 5 blocks stay as they
    // are.
    for (const Case& c : {Case{false, 5, 12, 0}, Case{false, 10, 10, 0}, Case{true, 5, 5, 7}}) {
        GameObject& storageObject = Dormant("Storage");
        StorageFacility& storage = storageObject.AddComponent<StorageFacility>();
        for (int i = 0; i < 10; ++i) storage.socketArray.emplace_back(&Dormant("Socket", &storageObject));
        ResourceFueledFacility& fueled = Dormant("Oven").AddComponent<ResourceFueledFacility>();
        if (c.storage) fueled.deliverStorage = Ref<StorageFacility>(&storage);
        ResourcePile& pile = Dormant("Pile").AddComponent<ResourcePile>();
        Awaken();
        pile.AssignFacility(fueled);
        scene.data->Player_Data().blocksPerLevel = {c.held};

        pile.AddToPile(7);
        pile.OnTap();
        // The pile empties in every case, even with 10 held, where its pieces add no blocks.
        EXPECT_EQ(pile.Pile_Amount(), 0) << c.held;
        EXPECT_EQ(BlocksHeld(), c.blocksAfter) << c.held;
        EXPECT_EQ(storage.Current_Amount(), c.storedAfter) << c.held;
    }
}

TEST_F(ChainExtrasTest, APileNeverCountsBelowNothingOrPastTheLargestCount) {
    ResourcePile& pile = Dormant("Pile").AddComponent<ResourcePile>();
    Awaken();
    LogCapture log;
    pile.AddToPile(-3);
    EXPECT_EQ(pile.Pile_Amount(), 0);
    // INT_MAX just fits on an empty pile. One more would overflow a signed int, which is undefined
    // in C++, so the count has to stay put. The -3 and the extra 1 account for the two log lines
    // below.
    pile.AddToPile(INT_MAX);
    pile.AddToPile(1);
    EXPECT_EQ(pile.Pile_Amount(), INT_MAX);
    EXPECT_EQ(log.Count("ResourcePile 'Pile'"), 2);
    pile.OnTap();  // no facility: the pieces stay
    EXPECT_EQ(pile.Pile_Amount(), INT_MAX);
}

TEST_F(ChainExtrasTest, DissolveWritesTheOffsetIntoTheSharedMaterial) {
    auto shared = std::make_shared<Material>();
    shared->SetVector("_DissolveOffset", Vector4(0.0f));
    GameObject& object = Dormant("Body");
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(shared);
    DissolveMaterialController& dissolve = object.AddComponent<DissolveMaterialController>();
    dissolve.dissolveRend = Ref<MeshRenderer>(&renderer);
    dissolve.dissolveOffsetValue = Vector3(1.0f, 2.0f, 3.0f);
    // Waking is the only trigger: nothing calls the controller directly. The three offsets land in
    // x, y and z, and w stays 0.
    Awaken();
    EXPECT_EQ(shared->GetVector("_DissolveOffset"), Vector4(1.0f, 2.0f, 3.0f, 0.0f));
}

}  // namespace
}  // namespace nw
