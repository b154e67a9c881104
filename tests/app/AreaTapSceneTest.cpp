/*
 * Taps the ground of the first area through the real camera, input and physics, and follows the
 * boost this gives. World points are projected to the screen and sent as touches, while a raycast
 * along the same path tells which object lies under the finger. The test first makes sure that the
 * ground and a facility can each be hit, then focuses the area, taps twice and checks boost,
 * walking speed and trails, during the boost and after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameSession.h"
#include "areas/Area.h"
#include "areas/AreaManager.h"
#include "core/GameManager.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/TrailRenderer.h"
#include "production/Facility.h"
#include "production/WorkSpot.h"
#include "production/Worker.h"
#include "support/QuietSession.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

class AreaTapSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.Start());
        session.Play(3.0);
        area = GameManager::Instance()->areaManagers.at(0).Get();
        ASSERT_NE(area, nullptr);
    }
    // Uses the camera as it stands now, so a result kept from before a camera move points
    // elsewhere.
    Vector2 OnScreen(Vector3 world) const {
        return Vector2(Camera::Main(GetEngine())->WorldToScreenPoint(world));
    }
    /// The object whose collider a finger at that world point would tap.
    std::string TappedAt(Vector3 world) const {
        const Camera* camera = Camera::Main(GetEngine());
        RaycastHit hit;
        // An empty name means that the ray met nothing or that the hit carries no collider.
        if (!GetEngine().System<Physics>().Raycast(camera->ScreenPointToRay(OnScreen(world)), hit)) return "";
        return hit.collider ? hit.collider->GetGameObject().name : "";
    }
    // Press and release fall in separate frames, so the input sees the finger down in one and up
    // in the next. The point is projected again for the release, in case the camera moved during
    // the first frame.
    void Tap(Vector3 world) {
        Input& input = GetEngine().System<Input>();
        input.PressTouch(0, OnScreen(world));
        session.Frame(1.0f / 60.0f);
        input.ReleaseTouch(0, OnScreen(world));
        session.Frame(1.0f / 60.0f);
    }
    // The const helpers see `session` as const but need a mutable engine; the member itself is not
    // const.
    Engine& GetEngine() const { return const_cast<GameSession&>(session).GetEngine(); }
    // A point at the height of the area's origin, with x and z as offsets from it.
    Vector3 Local(float x, float z) const { return area->GetTransform().Position() + Vector3(x, 0.0f, z); }

    test::TempDirectory temp;
    GameSession session{test::QuietSession(temp.Path() / "data")};
    AreaManager* area = nullptr;
};

TEST_F(AreaTapSceneTest, TappingTheFirstAreasGroundBoostsItsSpotsAndItsFacilitiesStillTakeTheirOwnTaps) {
    // Bare ground between the chain's pads, in view once the area is focused.
    const Vector3 ground = Local(2.0f, -2.0f);
    ASSERT_EQ(TappedAt(ground), area->GetGameObject().name) << "the area's ground takes a tap";
    const Facility* works = area->area->GetFacility(Facility::FacilityType::Facility2);
    ASSERT_NE(works, nullptr);
    EXPECT_EQ(TappedAt(works->GetTransform().Position() + Vector3(0.0f, 0.5f, 0.0f)),
              works->GetGameObject().name)
        << "a facility standing on the ground is nearer the camera";

    const WorkSpot* spot = works->FirstWorkspot();
    ASSERT_NE(spot, nullptr);
    // Read before any tap, as the unboosted speed that the later check multiplies: a speed of 2
    // would have to become 2.8.
    const float speed = spot->MoveSpeed();
    // The first tap of an unfocused area only focuses it.
    if (!area->isFocus) Tap(ground);
    ASSERT_TRUE(area->isFocus);
    session.Play(1.0);
    // These two taps together bring the boost to 1.4. The focusing tap came earlier and must not
    // count towards it.
    Tap(ground);
    Tap(ground);
    EXPECT_NEAR(area->tapBoost(), 1.4f, 1e-4);
    EXPECT_NEAR(spot->MoveSpeed(), speed * 1.4f, 1e-3) << "its work spots read the boost";
    session.Play(0.5);
    const auto trailsShown = [this] {
        int shown = 0;
        for (const Worker* worker : GetEngine().FindObjectsOfType<Worker>()) {
            // A trail counts only if its object is active in the hierarchy and it holds points, so
            // an enabled but empty trail is not taken for a visible one.
            const TrailRenderer* trail = worker->trail.Get();
            if (trail != nullptr && trail->GetGameObject().ActiveInHierarchy() && !trail->Points().empty())
                ++shown;
        }
        return shown;
    };
    EXPECT_GT(trailsShown(), 0) << "the boosted area's walkers leave a trail";
    // With the half second above, this is 3.5 s after the last tap, by which time both the boost
    // and the trails must be gone.
    session.Play(3.0);
    EXPECT_FLOAT_EQ(area->tapBoost(), 1.0f);
    EXPECT_EQ(trailsShown(), 0) << "and it fades once the boost is over";
}

}  // namespace
}  // namespace nw
