/*
 * Follows two areas of the default world through the raising of their pyramids: locked, under
 * construction, finished and unlocked. For each area it starts the building, lets game time run in
 * steps of a second while blocks arrive, then opens the area and checks that the builder makes
 * way. Both areas run in the same session, one after the other, so the second starts in a world
 * where the first is already open. Objects are reached by scene path, and the links between area,
 * builder, pyramid and quarry are checked before they are used.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameSession.h"
#include "areas/AreaBuilder.h"
#include "areas/AreaManager.h"
#include "areas/PyramidLayers.h"
#include "areas/PyramidTop.h"
#include "camera_input/CameraController.h"
#include "core/GameManager.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "production/Facility.h"
#include "production/WorkSpot.h"
#include "production/Worker_Builder.h"
#include "support/QuietSession.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

/// The default world, started afresh.
class PyramidBuildersSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the body can rely on a
        // started session.
        session = std::make_unique<GameSession>(test::QuietSession(temp.Path()));
        ASSERT_TRUE(session->Start());
        session->Play(1.0);
    }

    template <class T>
    T* Get(const std::string& path) {
        // A missing object and a missing component both give null, so callers check the result
        // before use.
        GameObject* object = session->GetEngine().Find(path);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }

    test::TempDirectory temp;
    // Declared after temp and so destroyed before it: the session is gone by the time its folder
    // is removed.
    std::unique_ptr<GameSession> session;
};

int LayersShown(const PyramidLayers& pyramid) {
    int shown = 0;
    // An empty reference counts as not shown; otherwise the active flag adds 0 or 1.
    for (const Ref<GameObject>& layer : pyramid.layerArray) shown += layer && layer->ActiveSelf();
    return shown;
}

TEST_F(PyramidBuildersSceneTest, ABuilderRaisesItsAreasPyramidThenRestsAndGivesItsPlaceBackWhenTheAreaOpens) {
    struct Case {
        const char* area;
        const char* builder;
        int perDelivery;
        int needed;
    };
    // 60 blocks at 4 per delivery take 15 deliveries, and 160 at 8 take 20.
    for (const Case c :
         {Case{"Areas/Area1", "Areas/Builder1", 4, 60}, {"Areas/Area2", "Areas/Builder2", 8, 160}}) {
        SCOPED_TRACE(c.builder);
        AreaManager* target = Get<AreaManager>(c.area);
        AreaBuilder* builder = Get<AreaBuilder>(c.builder);
        ASSERT_NE(target, nullptr);
        ASSERT_NE(builder, nullptr);
        // Area and builder must point at each other: the area starts its builder, and the
        // builder's blocks are counted on the area.
        ASSERT_EQ(target->areaBuilder.Get(), builder);
        ASSERT_EQ(builder->deliverBlocksArea.Get(), target);
        EXPECT_EQ(builder->blocksPerDeliver, c.perDelivery);
        EXPECT_EQ(target->blocksNeeded, c.needed);
        PyramidLayers* pyramid = target->pyramidLayers.Get();
        ASSERT_NE(pyramid, nullptr);
        GameObject* socket = builder->areaSocket.Get();
        GameObject* scenery = builder->regionToBeReplacedWith.Get();
        ASSERT_NE(socket, nullptr);
        ASSERT_NE(scenery, nullptr);
        ASSERT_EQ(builder->visualObjects.size(), 1u);
        GameObject& visuals = *builder->visualObjects.front();

        // Locked and not building: the place shows its dunes, and no pyramid.
        EXPECT_FALSE(pyramid->GetGameObject().ActiveInHierarchy());
        EXPECT_FALSE(socket->ActiveInHierarchy());
        EXPECT_FALSE(visuals.ActiveSelf());
        EXPECT_TRUE(scenery->ActiveInHierarchy());

        // The checks that follow run without a frame in between, so the switch from dunes to
        // building site has to happen inside this call.
        target->StartBuilding();
        EXPECT_TRUE(socket->ActiveInHierarchy());
        EXPECT_TRUE(visuals.ActiveInHierarchy());
        EXPECT_FALSE(scenery->ActiveInHierarchy());
        EXPECT_TRUE(pyramid->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(LayersShown(*pyramid), 0);
        // For the second area this also shows that the first builder no longer holds the place.
        EXPECT_EQ(AreaBuilder::CurrentBuilder.Get().Get(), builder);
        Facility* quarry = builder->area->facilities.front().Get();
        ASSERT_NE(quarry, nullptr);
        ASSERT_EQ(quarry->workSpots.size(), 6u);
        for (const Ref<WorkSpot>& spot : quarry->workSpots) {
            // The cast gives null for another kind of worker as well as for an empty spot, so one
            // check covers both.
            const auto* carrier = dynamic_cast<const Worker_Builder*>(spot->worker.Get());
            ASSERT_NE(carrier, nullptr);
            EXPECT_EQ(carrier->areaBuilder.Get(), builder)
                << spot->GetGameObject().name << " delivers elsewhere";
        }
        const WorkSpotsValues* prices = GameManager::Instance()->GetWorkSpotsValues();
        // Two of the six spots are staffed from the start, so index 2 is the first one to buy and
        // index 5 the last.
        EXPECT_EQ(quarry->GetWorkerSpotPrice(prices, 2), 450);
        EXPECT_EQ(quarry->GetWorkerSpotPrice(prices, 5), 20000);
        // The crew is counted after a short stretch of play rather than straight after the start.
        session->Play(0.1);
        EXPECT_EQ(quarry->Worker_Amount(), 2) << "two builders work from the start";
        // At the starting zoom the quarry's buy button shows and the pyramid's gold top does not.
        const PyramidTop* top = pyramid->GetGameObject().GetComponent<PyramidTop>();
        ASSERT_NE(top, nullptr);
        ASSERT_EQ(top->ui.size(), 1u);
        ASSERT_TRUE(top->cam && top->cam->cam);
        // The alpha follows the camera's zoom as its size divided by 30, so a size of 15 would
        // give 0.5.
        EXPECT_NEAR(top->currentAlpha(), top->cam->cam->orthographicSize / 30.0f, 1e-4f);
        EXPECT_FLOAT_EQ(top->ui.front()->alpha, 1.0f);
        EXPECT_FALSE(top->rend->IsEnabled());

        int delivered = target->blocksDelivered;
        int layers = 0;
        int seconds = 0;
        // Ends at the full count or after 600 game seconds; the assertion after the loop fails in
        // the second case.
        for (; seconds < 600 && target->blocksDelivered < c.needed; ++seconds) {
            session->Play(1.0);
            const int now = target->blocksDelivered;
            // Several deliveries may land in one second, but a partial one may not: with 4 per
            // delivery, going from 4 to 12 passes and from 4 to 6 fails.
            EXPECT_EQ((now - delivered) % c.perDelivery, 0) << "at " << seconds << " s";
            delivered = now;
            EXPECT_GE(LayersShown(*pyramid), layers) << "the pyramid never shrinks";
            layers = LayersShown(*pyramid);
            // The step that brings the last blocks is left out, because the animation changes once
            // the work is done.
            if (now < c.needed) {
                EXPECT_EQ(builder->builderAnim->GetInteger("Rock"), 2);
            }
        }
        ASSERT_EQ(target->blocksDelivered, c.needed) << "after " << seconds << " s";
        // Two builders at a time are slow enough to watch and quick enough not to bore.
        EXPECT_GT(seconds, 60);
        EXPECT_LT(seconds, 300);
        EXPECT_EQ(LayersShown(*pyramid), static_cast<int>(pyramid->layerArray.size()));

        // Done: the quarry's crew goes home and the pyramid stands finished until the area is bought.
        session->Play(60.0);
        // A minute of further play must not push the count past what was needed.
        EXPECT_EQ(target->blocksDelivered, c.needed);
        EXPECT_FALSE(socket->ActiveInHierarchy());
        EXPECT_TRUE(visuals.ActiveInHierarchy());
        EXPECT_EQ(builder->builderAnim->GetInteger("Rock"), 0);
        EXPECT_TRUE(pyramid->GetGameObject().ActiveInHierarchy());
        EXPECT_TRUE(target->CanBeUnlocked());

        // Opening the area reverses the start: the scenery returns, and the builder and the
        // finished pyramid go.
        target->QuickUnlock();
        EXPECT_FALSE(builder->GetGameObject().ActiveSelf());
        EXPECT_TRUE(scenery->ActiveInHierarchy());
        EXPECT_FALSE(pyramid->GetGameObject().ActiveInHierarchy());
    }
}

}  // namespace
}  // namespace nw
