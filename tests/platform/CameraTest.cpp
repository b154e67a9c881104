/*
 * Checks that a camera's conversions between world, screen and viewport points agree with one
 * another, with its view-projection matrix and with physics ray casts, and that the main camera
 * lookup follows changes of tag and state at once. The fixture gives each test a fresh engine.
 * Expected pixels rest on a 540 by 960 screen whose y grows upwards, with z holding the depth in
 * front of the camera. Destroyed cameras leave only when a frame ends, so loops that reuse the
 * engine run a zero-length frame after each destroy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Physics.h"

namespace nw {
namespace {

// Absolute tolerance per component, used alike for pixels and for world units.
constexpr float kNear = 2e-3f;

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& where) {
    EXPECT_NEAR(actual.x, expected.x, kNear) << where;
    EXPECT_NEAR(actual.y, expected.y, kNear) << where;
    EXPECT_NEAR(actual.z, expected.z, kNear) << where;
}

class CameraTest : public ::testing::Test {
protected:
    // Size 8 and field of view 50 differ from the 5 and 60 that the known-points test relies on,
    // so a conversion that ignored these fields would disagree with the matrix.
    Camera& MakeCamera(bool orthographic, Vector3 position, Vector3 lookAt, std::string tag = "MainCamera") {
        GameObject& object = engine.CreateGameObject("Camera");
        object.tag = std::move(tag);
        object.GetTransform().SetPosition(position);
        object.GetTransform().LookAt(lookAt);
        Camera& camera = object.AddComponent<Camera>();
        camera.orthographic = orthographic;
        camera.orthographicSize = 8.0f;
        camera.fieldOfView = 50.0f;
        return camera;
    }

    Engine engine;
};

TEST_F(CameraTest, KnownPointsLandWhereTheProjectionSays) {
    // Built without MakeCamera because the expected numbers depend on the settings and pose a new
    // camera starts with.
    GameObject& object = engine.CreateGameObject("Camera");
    Camera& camera = object.AddComponent<Camera>();  // at the origin, looking along +z, 540 x 960
    const struct {
        bool orthographic;
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {true, {0, 0, 10}, {270, 480, 10}},
        {true, {0, 5, 3}, {270, 960, 3}},      // size 5: the top edge
        {true, {-2.8125f, -5, 7}, {0, 0, 7}},  // width 5 * 540 / 960 either side
        {false, {0, 0, 4}, {270, 480, 4}},
        {false, {0, std::tan(glm::radians(30.0f)) * 6, 6}, {270, 960, 6}},  // fov 60: the top edge
    };
    // Each row is checked in both directions. The depth in screen.z is what lets
    // ScreenToWorldPoint pick one point along the pixel's line: in the last row, height tan(30°) *
    // 6 ≈ 3.46 at depth 6 maps to y 960 and back.
    for (const auto& c : cases) {
        camera.orthographic = c.orthographic;
        ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, "to screen");
        ExpectNear(camera.ScreenToWorldPoint(c.screen), c.world, "to world");
    }
}

TEST_F(CameraTest, WorldScreenAndViewportRoundTripAndAgreeWithTheMatrix) {
    const Vector3 points[] = {{0, 0, 0}, {3, 0, -2}, {-7, 1.5f, 4}, {10, -2, 12}};
    for (bool orthographic : {true, false}) {
        Camera& camera = MakeCamera(orthographic, Vector3(0, 20, -20), Vector3(0, 0, 0));
        for (const Vector3& world : points) {
            const std::string where = std::string(orthographic ? "orthographic " : "perspective ") +
                                      std::to_string(world.x) + "," + std::to_string(world.z);
            const Vector3 screen = camera.WorldToScreenPoint(world);
            // The camera looks down at the origin from (0, 20, -20), so all four points lie in
            // front of it and must have positive depth.
            EXPECT_GT(screen.z, 0.0f) << where;
            ExpectNear(camera.ScreenToWorldPoint(screen), world, where);
            const Vector3 viewport = camera.WorldToViewportPoint(world);
            ExpectNear(camera.ViewportToWorldPoint(viewport), world, where);
            ExpectNear(camera.ViewportToScreenPoint(viewport), screen, where);

            // Dividing by w gives coordinates from -1 to 1, while the viewport runs from 0 to 1,
            // hence the times 2 minus 1: the viewport centre 0.5 matches 0.
            const glm::vec4 clip = camera.ViewProjection() * glm::vec4(world, 1.0f);
            EXPECT_NEAR(clip.x / clip.w, viewport.x * 2 - 1, 1e-4f) << where;
            EXPECT_NEAR(clip.y / clip.w, viewport.y * 2 - 1, 1e-4f) << where;
        }
        engine.Destroy(camera.GetGameObject());
        // The frame removes the destroyed camera before the next projection adds its own.
        engine.Frame(0.0f);
    }
}

TEST_F(CameraTest, ScreenPointRayHitsTheGroundWhereThePointWasSeen) {
    GameObject& ground = engine.CreateGameObject("Ground");
    // The box is 1 high and centred at y -0.5, so its top face is the plane y = 0 in which all the
    // targets lie.
    ground.GetTransform().SetPosition(Vector3(0, -0.5f, 0));
    ground.AddComponent<BoxCollider>().size = Vector3(40, 1, 40);
    Physics& physics = engine.System<Physics>();
    for (bool orthographic : {true, false}) {
        Camera& camera = MakeCamera(orthographic, Vector3(0, 20, -20), Vector3(0, 0, 0));
        for (const Vector3 target : {Vector3(0, 0, 0), Vector3(3, 0, 2), Vector3(-5, 0, -4)}) {
            const Vector3 screen = camera.WorldToScreenPoint(target);
            RaycastHit hit;
            // Vector2(screen) drops the depth, so the ray alone has to find the target again. The
            // assertion ends the test on a miss, before hit.collider is read.
            ASSERT_TRUE(physics.Raycast(camera.ScreenPointToRay(Vector2(screen)), hit)) << orthographic;
            ExpectNear(hit.point, target, orthographic ? "orthographic" : "perspective");
            EXPECT_EQ(hit.collider->GetGameObject().name, "Ground");
        }
        // The screen centre looks at the point the camera faces.
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast(camera.ScreenPointToRay(Vector2(270, 480)), hit));
        ExpectNear(hit.point, Vector3(0.0f), "centre");
        engine.Destroy(camera.GetGameObject());
        engine.Frame(0.0f);
    }
}

// Camera::Main keeps its answer between calls; every change below must still show at once.
TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(engine), nullptr);
    // Enabled first but without the tag, so it must be passed over until its tag changes further
    // down.
    Camera& untagged = MakeCamera(true, Vector3(0.0f), Vector3(0, 0, 1), "Untagged");
    Camera& first = MakeCamera(true, Vector3(0.0f), Vector3(0, 0, 1));
    Camera& second = MakeCamera(false, Vector3(0.0f), Vector3(0, 0, 1));
    EXPECT_EQ(Camera::Main(engine), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine), &second);
    // Here the component stays enabled and only its object goes inactive, which must rule it out
    // as well.
    second.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(engine), nullptr);

    // Only a field is assigned here, and no component is enabled or disabled, so an answer kept
    // from the call before has to be checked against the current tags.
    untagged.GetGameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::Main(engine), &untagged);
    // Enabling it again puts it behind the untagged camera, which has been enabled all along.
    first.SetEnabled(true);
    EXPECT_EQ(Camera::Main(engine), &untagged) << "the first in enable order wins";
    untagged.GetGameObject().tag = "Untagged";
    EXPECT_EQ(Camera::Main(engine), &first);

    // Destroyed cameras stop being the main one at once, though they leave at the end of the frame.
    second.GetGameObject().SetActive(true);
    engine.Destroy(first.GetGameObject());
    EXPECT_EQ(Camera::Main(engine), &second);
    // Destroys only the component, whereas the line for the first camera destroyed the whole
    // object; both must take effect before the frame ends.
    engine.Destroy(second);
    EXPECT_EQ(Camera::Main(engine), nullptr);
    engine.Frame(0.02f);
    EXPECT_EQ(Camera::Main(engine), nullptr);
    untagged.GetGameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::Main(engine), &untagged);
}

TEST_F(CameraTest, DegenerateSettingsGiveFiniteAnswers) {
    Camera& camera = MakeCamera(false, Vector3(0, 10, -10), Vector3(0.0f));
    const struct {
        const char* name;
        bool orthographic;
        float size, fov, nearPlane, farPlane;
        int width, height;
    } cases[] = {
        {"zero size", true, 0.0f, 60, 0.3f, 100, 540, 960},
        {"zero screen", true, 5.0f, 60, 0.3f, 100, 0, 0},
        {"zero fov", false, 5.0f, 0, 0.3f, 100, 540, 960},
        {"huge fov", false, 5.0f, 1e30f, 0.3f, 100, 540, 960},
        {"NaN fov", false, 5.0f, std::numeric_limits<float>::quiet_NaN(), 0.3f, 100, 540, 960},
        {"far before near", false, 5.0f, 60, 10.0f, 1.0f, 540, 960},
        {"point at the eye", false, 5.0f, 60, 0.0f, 100, 540, 960},
    };
    // Rejects NaN as well as both infinities, the usual results of a division by zero.
    auto finite = [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    for (const auto& c : cases) {
        // One camera serves all rows, so every setting is written each time and nothing carries
        // over from the row before.
        camera.orthographic = c.orthographic;
        camera.orthographicSize = c.size;
        camera.fieldOfView = c.fov;
        camera.nearClipPlane = c.nearPlane;
        camera.farClipPlane = c.farPlane;
        camera.pixelWidth = c.width;
        camera.pixelHeight = c.height;
        EXPECT_TRUE(finite(camera.WorldToScreenPoint(Vector3(1, 2, 3)))) << c.name;
        // The camera's own position has depth zero, where a perspective division would have a zero
        // divisor.
        EXPECT_TRUE(finite(camera.WorldToScreenPoint(camera.GetTransform().Position()))) << c.name;
        EXPECT_TRUE(finite(camera.ScreenToWorldPoint(Vector3(10, 20, 5)))) << c.name;
        const Ray ray = camera.ScreenPointToRay(Vector2(100, 100));
        EXPECT_TRUE(finite(ray.origin) && finite(ray.direction)) << c.name;
        const glm::mat4 m = camera.ViewProjection();
        // glm matrices are indexed by column, and Vector3 drops the fourth component, so w needs
        // its own check.
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(finite(Vector3(m[i])) && std::isfinite(m[i].w)) << c.name;
    }
}

}  // namespace
}  // namespace nw
