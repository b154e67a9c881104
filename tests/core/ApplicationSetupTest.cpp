/*
 * Checks how far the application set-up pulls the camera back along its view for a given screen
 * shape, and that it does so again when the shape changes. The fixture holds one tilted camera on
 * a rig; a helper resets it, sets the screen size, adds a new set-up and returns the signed
 * distance moved. One test calls the adjustment directly, the other changes the pixel size and
 * lets a frame pick it up.
 */
#include "core/ApplicationSetup.h"

#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace nw {
namespace {

/// A camera on a rig, looking down at 58 degrees, and the set-up that places it.
class ApplicationSetupTest : public ::testing::Test {
protected:
    ApplicationSetupTest() {
        GameObject& rig = engine.CreateGameObject("Rig");
        rig.GetTransform().SetPosition(Vector3(1, 20, 3));
        GameObject& object = engine.CreateGameObject("Camera", &rig.GetTransform());
        object.tag = "MainCamera";
        object.GetTransform().SetLocalEulerAngles(Vector3(58, 0, 0));
        camera = &object.AddComponent<Camera>();
        camera->orthographic = true;
    }

    /// A fresh set-up on a screen of that size; how far the camera moved along its view.
    float MovedAlongView(int width, int height) {
        // Back onto the rig, so the new set-up takes kStart as its starting place and not the spot
        // an earlier one moved the camera to.
        camera->GetTransform().SetLocalPosition(Vector3(0.0f));
        camera->pixelWidth = width;
        camera->pixelHeight = height;
        GameObject& managers = engine.CreateGameObject("Managers");
        setup = &managers.AddComponent<ApplicationSetup>();
        setup->mainCamera = camera;
        setup->AdjustCameraSizeAndPosition();
        // Projected on the view direction, so a move backwards comes out negative.
        return glm::dot(camera->GetTransform().Position() - kStart, camera->GetTransform().Forward());
    }

    // Equal to the rig's position, which is where a camera with a local position of zero stands.
    const Vector3 kStart{1, 20, 3};
    Engine engine;
    Camera* camera = nullptr;
    ApplicationSetup* setup = nullptr;
};

TEST_F(ApplicationSetupTest, TallScreensMoveTheCameraBackAlongItsView) {
    // The shift is (1.77777 - height / width) x 2.5, but not above zero. For 720 x 960 that would
    // be (1.77777 - 1.33333) x 2.5 = 1.11, so the camera stays; for 540 x 960 it is about
    // -0.00002.
    const struct {
        int width, height;
        float expected;
    } cases[] = {
        {540, 1080, (1.77777f - 2.0f) * 2.5f},            // twice as tall as wide: -0.555575
        {540, 960, (1.77777f - 960.0f / 540.0f) * 2.5f},  // 16:9 sits just above the reference
        {720, 960, 0.0f},                                 // 4:3 stays
        {960, 540, 0.0f},                                 // landscape stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        const float moved = MovedAlongView(c.width, c.height);
        EXPECT_NEAR(moved, c.expected, 1e-5f);
        EXPECT_NEAR(setup->additionalHeight, c.expected, 1e-6f);
        // Shifts must not add up: a second one on top of the first would put a 540 x 1080 screen
        // at -1.11 instead of -0.555575.
        setup->AdjustCameraSizeAndPosition();
        EXPECT_NEAR(glm::dot(camera->GetTransform().Position() - kStart, camera->GetTransform().Forward()),
                    moved, 1e-6f)
            << "a second call starts from the same place";
        // Set-ups also act during frames, so the old one has to go before the next case adds its
        // own to the same camera.
        engine.Destroy(setup->GetGameObject());
        engine.Frame(0.02f);
    }
    EXPECT_NEAR((1.77777f - 2.0f) * 2.5f, -0.555575f, 1e-6f);
    EXPECT_LT((1.77777f - 960.0f / 540.0f) * 2.5f, 0.0f);
    EXPECT_GT((1.77777f - 960.0f / 540.0f) * 2.5f, -1e-4f) << "a few hundred-thousandths";
}

TEST_F(ApplicationSetupTest, AReshapedScreenIsFittedAgainAndAnEmptyOneLeavesTheCameraAlone) {
    MovedAlongView(540, 960);
    engine.Frame(0.02f);
    EXPECT_EQ(engine.Time().targetFrameRate, 60);
    EXPECT_EQ(engine.Time().timeScale, 1.0f);

    // Only the height changes and nothing calls the adjustment, so the frame itself has to notice
    // the new shape.
    camera->pixelHeight = 1080;
    engine.Frame(0.02f);
    EXPECT_NEAR(setup->additionalHeight, -0.555575f, 1e-5f);
    const Vector3 tall = camera->GetTransform().Position();

    // With a side of zero the ratio is 0 / 0 or has a zero on one side. The camera must keep
    // exactly the place it had for the tall screen.
    for (const auto& [width, height] : {std::pair{0, 0}, std::pair{1, 0}}) {
        camera->pixelWidth = width;
        camera->pixelHeight = height;
        engine.Frame(0.02f);
        EXPECT_EQ(camera->GetTransform().Position(), tall) << width << " x " << height;
    }
    // A ratio of 1 gives no shift, so the camera returns all the way to its start; the finite
    // bound shows that the empty sizes left nothing behind in the set-up.
    camera->pixelWidth = 1;
    camera->pixelHeight = 1;
    engine.Frame(0.02f);
    EXPECT_EQ(setup->additionalHeight, 0.0f);
    EXPECT_TRUE(std::isfinite(setup->upperBound));
    EXPECT_LT(glm::length(camera->GetTransform().Position() - kStart), 1e-5f) << "a square is wide enough";
}

}  // namespace
}  // namespace nw
