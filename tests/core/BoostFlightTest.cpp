/*
 * Follows a flying boost offer from a spawn point in view, through launch and flight, to its end
 * by time or by a tap. The fixture supplies the camera that spawn points are checked against and
 * an app whose time moves when a test calls Play. An offer gets Setup before StartAnim, and its
 * end is seen through a Ref that turns false once the object is gone. The last test joins the
 * pieces by letting a BoostManager launch the offers itself.
 */
#include <gtest/gtest.h>

#include "core/BoostManager.h"
#include "core/BoostSpawnPoint.h"
#include "core/FlyingBoost.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/TextLabel.h"
#include "platform/Transform.h"
#include "support/AssetEngine.h"
#include "ui/FlyingBoostPopup.h"

namespace nw {
namespace {

/// The game's flying boost template under an orthographic main camera of size 5 at the origin,
/// looking along +z.
class BoostFlightTest : public ::testing::Test {
protected:
    BoostFlightTest() {
        GameObject& object = app.engine->CreateGameObject("MainCamera");
        object.tag = "MainCamera";
        Camera& camera = object.AddComponent<Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 5.0f;
    }

    BoostSpawnPoint& Point(Vector3 position) {
        GameObject& object = app.engine->CreateGameObject("SpawnPoint");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<BoostSpawnPoint>();
    }

    test::AssetEngine app;
};

TEST_F(BoostFlightTest, AnOfferShowsItsFactorAndFliesOneSecondPerWaypointAndOneMoreThenIsGone) {
    FlyingBoost* flying = app.Instantiate("FlyingBoost").GetComponent<FlyingBoost>();
    ASSERT_NE(flying, nullptr);
    ASSERT_EQ(flying->waypoints.size(), 4u);
    EXPECT_EQ(flying->Speed(), 5.0f);
    flying->Setup({1.5f, 60.0, 60.0});
    ASSERT_TRUE(flying->multiplier);
    EXPECT_EQ(flying->multiplier->text, "1.5x");

    // The Ref can be asked whether its object still exists; the raw pointer cannot, and must not
    // be used once the flight has ended.
    const Ref<FlyingBoost> handle(flying);
    const Vector3 start = flying->GetTransform().Position();
    flying->StartAnim();
    // Four waypoints at one second each plus the extra second make 5.0 s: 4.9 s falls just short
    // of that, and 4.9 + 0.2 = 5.1 s is just past it.
    app.Play(4.9);
    ASSERT_TRUE(handle);
    EXPECT_GT(glm::distance(handle->GetTransform().Position(), start), 1.0f);
    app.Play(0.2);
    EXPECT_FALSE(handle);
}

TEST_F(BoostFlightTest, TappingAnOfferOpensThePopupWithItAndTakesItAway) {
    app.Instantiate("FlyingBoostPopup");
    FlyingBoostPopup* popup = FlyingBoostPopup::Instance();
    ASSERT_NE(popup, nullptr);
    FlyingBoost* flying = app.Instantiate("FlyingBoost").GetComponent<FlyingBoost>();
    ASSERT_NE(flying, nullptr);
    flying->Setup({3.0f, 60.0, 60.0});
    flying->StartAnim();
    const Ref<FlyingBoost> handle(flying);
    const int pulses = app.engine->GetHaptics().impactPulses;

    ASSERT_TRUE(flying->button);
    flying->button->onClick.Raise();
    app.Play(0.1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(popup->Offer().multiplier, 3.0f);
    EXPECT_EQ(popup->Offer().originalDuration, 60.0);
    EXPECT_EQ(app.engine->GetHaptics().impactPulses, pulses + 1);
}

TEST_F(BoostFlightTest, ASpawnPointIsAvailableOnlyWhereTheCameraSeesIt) {
    struct Case {
        Vector3 position;
        SpawnPointStatus status;
    };
    // The view is 10 high and 5.6 wide (540 x 960) around the origin.
    for (const Case& c :
         {Case{{0, 0, 10}, SpawnPointStatus::Avaiable}, Case{{2.5f, 4.5f, 10}, SpawnPointStatus::Avaiable},
          Case{{0, 0, -10}, SpawnPointStatus::NotAvaiable},
          Case{{3.0f, 0, 10}, SpawnPointStatus::NotAvaiable},
          Case{{0, 5.0f, 10}, SpawnPointStatus::NotAvaiable}}) {
        // The half height is 5 and the half width 5 x 540 / 960 = 2.81, so x = 2.5 is inside and
        // 3.0 outside. y = 5.0 lies right on the edge and counts as outside; z = -10 is behind the
        // camera.
        BoostSpawnPoint& point = Point(c.position);
        point.UpdateStatus();
        EXPECT_EQ(point.currentStatus, c.status)
            << c.position.x << ", " << c.position.y << ", " << c.position.z;
    }
}

TEST_F(BoostFlightTest, AnOfferFliesEveryDelayFromASpawnPointInViewAndNeverFromOneOutOfIt) {
    BoostManager& boosts = app.engine->CreateGameObject("Boosts").AddComponent<BoostManager>();
    boosts.flyingBoostDatas = {{2.0f, 120.0, 120.0}, {3.0f, 60.0, 60.0}};
    boosts.flyingBoostPrefab.name = "FlyingBoost";
    boosts.delayBetweenSpawns = 20.0f;
    boosts.spawnPoints = {Ref<BoostSpawnPoint>(&Point({0, 40, 10}))};
    const auto flying = [&] { return app.engine->FindObjectsOfType<FlyingBoost>().size(); };

    // 25 s outlast the 20 s delay, so what holds the offer back is the point alone, 40 units up
    // where the view ends at 5.
    app.Play(25.0);
    EXPECT_EQ(flying(), 0u) << "no point in view";

    BoostSpawnPoint& seen = Point({-2, 1, 10});
    boosts.spawnPoints.emplace_back(&seen);
    // One frame is enough: the delay ran out while no point was in view, so the offer starts at
    // once and is still close to its point.
    app.Play(1.0 / 60.0);
    ASSERT_EQ(flying(), 1u);
    const FlyingBoost& offer = *app.engine->FindObjectsOfType<FlyingBoost>().front();
    EXPECT_LT(glm::distance(offer.GetTransform().Position(), seen.GetTransform().Position()), 0.2f);
    EXPECT_TRUE(offer.flyingBoostData.multiplier == 2.0f || offer.flyingBoostData.multiplier == 3.0f);

    app.Play(10.0);
    EXPECT_EQ(flying(), 0u) << "the first has flown";
    // 10 + 9.5 = 19.5 s since the launch, still under 20; the next second makes it 20.5 and brings
    // the second offer.
    app.Play(9.5);
    EXPECT_EQ(flying(), 0u) << "the delay counts from the last offer";
    app.Play(1.0);
    EXPECT_EQ(flying(), 1u);
}

}  // namespace
}  // namespace nw
