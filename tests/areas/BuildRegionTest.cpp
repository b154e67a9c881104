/*
 * Checks how a building site of three plots turns the saved number of completed buildings and the
 * waiting blocks into what stands in the scene. Every test builds a Site, which fills the player's
 * record before its objects awaken, so that the region meets those numbers as it would meet a
 * loaded save. A test then changes the record, asks for a refresh through the game manager or the
 * region, and reads the outcome back through Looks and BlocksShown. Frames advance through Play
 * alone, so whatever is checked without a call to it must already hold within the same frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "areas/BuildRegion.h"
#include "areas/BuildRegionArea.h"
#include "areas/BuildRegionBlocks.h"
#include "camera_input/CameraController.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "support/ManagerScene.h"

namespace nw {
namespace {

using test::ManagerScene;
using test::TestEngine;

constexpr float kSiteFrame = 1.0f / 60.0f;

/// The managers, a camera rig and a building site of three plots, each with its bare plot, ten block
/// models and a finished building that stands in the scene from the start.
struct Site {
    // Declared first, so it is constructed before the managers that take its engine and destroyed
    // after them. The raw pointers below refer to objects created through this engine and must not
    // outlive the Site.
    TestEngine app;
    std::unique_ptr<ManagerScene> managers;
    CameraController* camera = nullptr;
    BuildRegion* region = nullptr;
    std::vector<BuildRegionArea*> plots;

    /// `built` buildings are already completed when the game loads, `blocks` are waiting.
    Site(int built, int blocks) {
        managers = std::make_unique<ManagerScene>(*app.engine);
        // The record is filled before the site's objects awaken; set later, the counts would look
        // like progress made during play and not like a loaded save.
        PlayerData& player = managers->data->Player_Data();
        player.lastBuiltIndex = built;
        // The braces make a list with one entry that holds the count, not a list of that length.
        // The entry at index 0 is the number of level 1 blocks.
        player.blocksPerLevel = {blocks};
        Engine& engine = *app.engine;
        Scene& scene = engine.ActiveScene();
        // Collects what make creates, so that everything awakens together once the references
        // between the objects are set.
        std::vector<GameObject*> objects;
        const auto make = [&](const std::string& name, GameObject* parent) -> GameObject& {
            GameObject& object =
                engine.CreateDormant(scene, name, parent != nullptr ? &parent->GetTransform() : nullptr);
            objects.push_back(&object);
            return object;
        };
        GameObject& rig = make("CameraRig", nullptr);
        rig.GetTransform().SetPosition(Vector3(0.0f, 20.0f, -8.0f));
        GameObject& view = make("MainCamera", &rig);
        view.GetTransform().SetLocalEulerAngles(Vector3(45.0f, 0.0f, 0.0f));
        Camera& lens = view.AddComponent<Camera>();
        lens.orthographic = true;
        lens.orthographicSize = 16.0f;
        camera = &rig.AddComponent<CameraController>();
        camera->cam = Ref<Camera>(&lens);
        camera->direction = Ref<GameObject>(&make("Direction", &rig));
        // The plots lie at z 36 and at x -8, 0 and 8, well inside these limits, so centring the
        // camera on a plot is not cut short at an edge.
        camera->minX = -50.0f;
        camera->maxX = 50.0f;
        camera->minZ = -50.0f;
        camera->maxZ = 90.0f;
        camera->minSize = 9.0f;
        camera->maxSize = 30.0f;

        GameObject& site = make("BuildRegion", nullptr);
        site.GetTransform().SetPosition(Vector3(0.0f, 0.0f, 36.0f));
        region = &site.AddComponent<BuildRegion>();
        for (int i = 0; i < 3; ++i) {
            GameObject& plotObject = make("Plot" + std::to_string(i), &site);
            // Gives local x -8, 0 and 8. With the site at z 36, plot 1 stands at world (0, 0, 36),
            // the point the reveal test expects the camera to have looked at.
            plotObject.GetTransform().SetLocalPosition(
                Vector3(-8.0f + 8.0f * static_cast<float>(i), 0.0f, 0.0f));
            BuildRegionArea& plot = plotObject.AddComponent<BuildRegionArea>();
            plot.inactiveObject = Ref<GameObject>(&make("Bare", &plotObject));
            GameObject& construction = make("Construction", &plotObject);
            BuildRegionBlocks& models = construction.AddComponent<BuildRegionBlocks>();
            // Ten models are the most a plot can show, which is why a test that holds 12 blocks
            // expects 10.
            for (int b = 0; b < 10; ++b)
                models.blocksArray.emplace_back(&make("Block" + std::to_string(b), &construction));
            plot.onConstructionObject = Ref<BuildRegionBlocks>(&models);
            plot.finalObject = Ref<GameObject>(&make("Building", &plotObject));
            plot.enableParticle =
                Ref<ParticleSystem>(&make("Sparkle", &plotObject).AddComponent<ParticleSystem>());
            region->buildingsArray.emplace_back(&plot);
            plots.push_back(&plot);
        }
        managers->game->buildRegion = Ref<BuildRegion>(region);
        engine.Awaken(objects);
        // Plays exactly one frame: the loop in Play runs at t = 0 and stops once t has reached the
        // frame's length.
        Play(kSiteFrame);
    }

    // Plays whole frames until their sum reaches the given time, so a length that is no multiple
    // of a frame is rounded up. Zero plays nothing.
    void Play(float seconds) {
        for (float t = 0.0f; t < seconds; t += kSiteFrame) app.engine->Frame(kSiteFrame);
    }

    /// 'b' bare, 'c' under construction, 'B' built, per plot.
    std::string Looks() const {
        std::string looks;
        for (const BuildRegionArea* plot : plots) {
            const bool bare = plot->inactiveObject->ActiveSelf();
            const bool building = plot->onConstructionObject->GetGameObject().ActiveSelf();
            const bool done = plot->finalObject->ActiveSelf();
            // A letter needs exactly one of the three models active. Any other mix, such as none
            // or two of them, gives '?', which the reveal test expects while a finished building
            // is still held back.
            looks += bare && !building && !done   ? 'b'
                     : !bare && building && !done ? 'c'
                     : !bare && !building && done ? 'B'
                                                  : '?';
        }
        return looks;
    }

    // Counts the blocks' own active flags and ignores their parents. Blocks under a hidden
    // construction object therefore still count, which the last test relies on.
    int BlocksShown(int plot) const {
        int count = 0;
        for (const Ref<GameObject>& block :
             plots[static_cast<std::size_t>(plot)]->onConstructionObject->blocksArray)
            count += block->ActiveSelf();
        return count;
    }
};

TEST(BuildRegionTest, EachBuildingShowsByItsPlaceAgainstTheBuildingsCompleted) {
    struct Case {
        int built;
        const char* looks;
        int underConstruction;  // -1: none
    };
    // Plots below the count are built, the plot at the count is under construction and later ones
    // are bare: 1 built gives "Bcb". From 3 on no plot is left to work on, and 7 covers a count
    // beyond the number of plots. The first entry names its type because the element type of the
    // list is deduced from it.
    for (const Case c : {Case{0, "cbb", 0}, {1, "Bcb", 1}, {2, "BBc", 2}, {3, "BBB", -1}, {7, "BBB", -1}}) {
        Site site(c.built, 4);
        EXPECT_EQ(site.Looks(), c.looks) << c.built << " built";
        const BuildRegionBlocks* current = site.region->currentRegionBlocks().Get();
        // The -1 case has to branch off before the indexing below, since -1 cast to size_t would
        // be a huge index.
        if (c.underConstruction < 0) {
            EXPECT_EQ(current, nullptr) << c.built << " built";
        } else {
            EXPECT_EQ(current,
                      site.plots[static_cast<std::size_t>(c.underConstruction)]->onConstructionObject.Get());
            EXPECT_EQ(site.BlocksShown(c.underConstruction), 4);
        }
        // Buildings completed before the load stand as they are: nothing rises, the camera stays.
        for (const BuildRegionArea* plot : site.plots) EXPECT_FALSE(plot->IsRevealing());
        EXPECT_TRUE(site.camera->isEnabled);
    }
}

TEST(BuildRegionTest, ACompletedBuildingRisesOnceWhenTheCameraHasArrived) {
    Site site(1, 0);
    BuildRegionArea& plot = *site.plots[1];
    GameObject& building = *plot.finalObject;
    // Raising the count from 1 to 2 completes plot 1 during play, unlike the count given to the
    // constructor, so this time the building has to be revealed.
    site.managers->data->Player_Data().lastBuiltIndex = 2;
    site.managers->game->UpdateRegionVisuals();
    EXPECT_EQ(site.Looks(), "B?c") << "hidden until the camera is there";
    EXPECT_TRUE(plot.IsRevealing());
    EXPECT_FALSE(site.camera->isEnabled) << "the camera is on its way";
    // No frame has been played yet, so the refresh itself must have set the scale to zero;
    // otherwise the building could flash up at full size.
    EXPECT_FLOAT_EQ(building.GetTransform().LocalScale().x, 0.0f);
    // Asked again on the way, it does not send the camera again.
    site.region->UpdateRegionVisual();
    EXPECT_TRUE(plot.IsRevealing());

    // After 0.7 seconds the camera has arrived and been handed back while the particles still
    // play. The further 0.6 seconds below let the burst end and the building reach full scale.
    site.Play(0.7f);
    EXPECT_EQ(site.Looks(), "BBc");
    EXPECT_FALSE(plot.IsRevealing());
    EXPECT_TRUE(site.camera->isEnabled) << "the player has the camera back";
    EXPECT_TRUE(plot.enableParticle->IsPlaying());
    // The expected point is plot 1's world position: local x 0 on a site at x 0 and z 36.
    const Vector3 lookedAt = site.camera->lastCenter;
    EXPECT_NEAR(lookedAt.x, 0.0f, 1e-4f);
    EXPECT_NEAR(lookedAt.z, 36.0f, 1e-4f);
    site.Play(0.6f);
    EXPECT_NEAR(building.GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_FALSE(plot.enableParticle->IsPlaying()) << "the reveal is one burst";
    EXPECT_EQ(plot.enableParticle->Plays(), 1);

    // Later refreshes find it standing.
    site.region->UpdateRegionVisual();
    EXPECT_FALSE(plot.IsRevealing());
    EXPECT_TRUE(site.camera->isEnabled);
    // The count of plays is checked as well as the playing state, because a second burst that had
    // already ended would otherwise go unnoticed.
    EXPECT_EQ(plot.enableParticle->Plays(), 1);
}

TEST(BuildRegionTest, TheWaitingBlocksShowOnTheBuildingUnderConstructionUpToItsModels) {
    struct Case {
        int held;
        int shown;
    };
    // The number shown is the smaller of the blocks held and the ten models: 3 held shows 3, 12
    // held shows 10. One building is completed, so the blocks belong to plot 1.
    for (const Case c : {Case{0, 0}, {3, 3}, {10, 10}, {12, 10}}) {
        Site site(1, c.held);
        EXPECT_EQ(site.BlocksShown(1), c.shown) << c.held << " held";
    }
    // A block made reaches the plot through the save.
    Site site(0, 2);
    // Neither a refresh nor a frame follows, so adding the block must itself bring the plot from 2
    // to 3.
    site.managers->data->AddBaseBlock(1);
    EXPECT_EQ(site.BlocksShown(0), 3);
}

TEST(BuildRegionTest, OnceEveryBuildingIsBuiltNewBlocksShowNowhere) {
    Site site(2, 5);
    site.managers->data->Player_Data().lastBuiltIndex = 3;
    // Moves the region past its last plot. From here there is no current set of blocks, and an
    // update must cope with that null.
    site.region->UpdateRegionVisual();
    ASSERT_EQ(site.region->currentRegionBlocks().Get(), nullptr);
    // The record now holds 6 blocks, yet plot 2 is expected to keep its 5: the update has no plot
    // under construction to write to.
    site.managers->data->AddBaseBlock(1);
    site.region->UpdateBlocksVisual();
    EXPECT_EQ(site.BlocksShown(2), 5) << "the last building's blocks are left as they were, hidden with it";
    EXPECT_FALSE(site.plots[2]->onConstructionObject->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace nw
