/*
 * Plays simulated fingers against a camera rig that pans, glides and zooms, and against a touch
 * router, and checks the positions, fields of view and flags that result. The fixture builds the
 * rig with its child camera, a canvas with one panel and an interface checker. Tests queue touches
 * on the engine's input and then call Frame, which is when the components act on them, so a press
 * or lift with no Frame after it has had no effect yet. The last test builds its own engine and
 * follows a touch from a collider up to the touchable on its parent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "camera_input/InputManager.h"
#include "camera_input/PinchAndZoomPerspective.h"
#include "camera_input/UIChecker.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/LogCapture.h"
#include "platform/RectTransform.h"
#include "support/Finite.h"

namespace nw {
namespace {

constexpr float kStep = 0.02f;

/// A rig at (0, 10, 10) facing +z with a perspective camera on a child that looks down at 45 degrees
/// towards -z; a 100 x 100 panel at the screen's top-left corner.
class PinchAndZoomPerspectiveTest : public ::testing::Test {
protected:
    PinchAndZoomPerspectiveTest() {
        // Built asleep, as a scene loads: the rig's camera is set when it wakes.
        Scene& scene = engine.ActiveScene();
        GameObject& rigObject = engine.CreateDormant(scene, "Rig", nullptr);
        rigObject.GetTransform().SetPosition(Vector3(0, 10, 10));
        GameObject& cameraObject = engine.CreateDormant(scene, "Camera", &rigObject.GetTransform());
        cameraObject.tag = "MainCamera";
        cameraObject.GetTransform().SetLocalEulerAngles(Vector3(45, 180, 0));
        camera = &cameraObject.AddComponent<Camera>();
        rig = &rigObject.AddComponent<PinchAndZoomPerspective>();
        rig->cam = Ref<Camera>(camera);
        rig->speed = 1.0f;
        rig->disaccelSpeed = 2.0f;
        // Degrees per pixel of change in finger spread: fingers 100 pixels further apart narrow
        // the view by 10 degrees.
        rig->zoomSpeed = 0.1f;
        engine.Awaken({&rigObject, &cameraObject});

        GameObject& canvas = engine.CreateGameObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& panel = engine.CreateGameObject("Panel", &canvas.GetTransform());
        RectTransform& rect = panel.AddComponent<RectTransform>();
        // Measured from the screen's centre at (270, 480), so the panel's centre is pixel (50,
        // 910) and it covers x 0 to 100. Drags that start at the centre are well clear of it.
        rect.anchoredPosition = Vector2(-220, 430);
        rect.sizeDelta = Vector2(100, 100);
        panel.AddComponent<Image>();
        engine.CreateGameObject("Managers").AddComponent<UIChecker>();
        engine.Frame(kStep);
    }

    Vector3 RigPosition() const { return rig->GetTransform().Position(); }

    /// Three frames of a fast drag to the right from `start`, then the lift.
    void Flick(Vector2 start) {
        // The finger goes 40, 80 and 120 pixels to the right. No frame follows the lift, so on
        // return the rig is where the held finger left it, and the caller's next Frame is the
        // first without the finger.
        input.PressTouch(1, start);
        engine.Frame(kStep);
        for (int i = 1; i <= 3; ++i) {
            input.MoveTouch(1, start + Vector2(40.0f * static_cast<float>(i), 0.0f));
            engine.Frame(kStep);
        }
        input.ReleaseTouch(1, start + Vector2(120.0f, 0.0f));
    }

    Engine engine;
    // Must stay declared after the engine it is taken from, as members are initialised in
    // declaration order.
    Input& input = engine.System<Input>();
    Camera* camera = nullptr;
    PinchAndZoomPerspective* rig = nullptr;
};

// The world follows the finger, so a drag to the right moves the rig to its left; let go, it glides on
// that way, each frame's step shrinking by the same amount, until it stops.
TEST_F(PinchAndZoomPerspectiveTest, AFlickGlidesOnAndSlowsToAStopAtTheDecayRate) {
    for (const float decay : {1.0f, 4.0f}) {
        SCOPED_TRACE(decay);
        rig->disaccelSpeed = decay;
        // Back to the start for the second rate. The glide speed needs no reset, because the first
        // pass ends by checking that it is exactly zero.
        rig->GetTransform().SetPosition(Vector3(0, 10, 10));
        Flick(Vector2(270, 480));
        const float heldX = RigPosition().x;
        EXPECT_LT(heldX, 0.0f);

        std::vector<float> steps;
        float previous = heldX;
        for (int frame = 0; frame < 600; ++frame) {
            engine.Frame(kStep);
            steps.push_back(previous - RigPosition().x);
            previous = RigPosition().x;
        }
        ASSERT_GT(steps[0], 0.0f) << "the rig stopped when the finger lifted";
        // The glide speed loses frame time x decay a frame, and a pixel of it moves the rig this far.
        const float scale = kStep * rig->fovRelativeSpeed * rig->speed;
        // At decay 4, with a fovRelativeSpeed of 0.6 for example, the scale is 0.012 and two steps
        // differ by 0.08 x 0.012 = 0.00096, far more than the tolerance.
        EXPECT_NEAR(steps[0] - steps[1], kStep * decay * scale, 1e-5f);
        // Ends as the index of the last frame that moved, plus one. As the steps are also shown
        // not to grow or turn negative, that is the number of gliding frames.
        int moving = 0;
        for (std::size_t i = 1; i < steps.size(); ++i) {
            EXPECT_LE(steps[i], steps[i - 1] + 1e-6f) << "frame " << i;
            EXPECT_GE(steps[i], 0.0f) << "frame " << i;
            if (steps[i] > 0.0f) moving = static_cast<int>(i) + 1;
        }
        // While held it decayed five times as fast, for the two frames it was at its bound.
        const float expectedFrames = (rig->camMaxAccel - 5.0f * kStep * decay) / (kStep * decay);
        // The tolerance is in frames. At decay 4 the held loss is 5 x 0.08 = 0.4, which shortens
        // the glide by five frames, so a formula without it would miss.
        EXPECT_NEAR(static_cast<float>(moving), expectedFrames, 1.5f);
        EXPECT_EQ(rig->accelX, 0.0f);
        EXPECT_EQ(RigPosition().y, 10.0f);
        EXPECT_EQ(RigPosition().z, 10.0f);
    }
}

TEST_F(PinchAndZoomPerspectiveTest, APressThatBeganOverTheInterfaceNeitherPansNorGlides) {
    // Starts at the panel's centre and runs from x 50 to 170, past the panel's edge at 100. Where
    // the press began decides, so the rig stays put even once the finger has left the panel.
    Flick(Vector2(50, 910));
    for (int frame = 0; frame < 20; ++frame) engine.Frame(kStep);
    EXPECT_EQ(RigPosition(), Vector3(0, 10, 10));
    EXPECT_FALSE(rig->isInputOnUI);
}

TEST_F(PinchAndZoomPerspectiveTest, APinchChangesTheFieldOfViewWithinItsBoundsAndNeverBreaks) {
    // The view expected is 60 - 0.1 x (end spread - start spread), held between 20 and 60. So 100
    // to 200 gives 50, 200 to 50 would give 75 and is cut to 60, and 100 to 1000 would give -30
    // and is raised to 20. The cases that start at spread 0 cover a distance of zero between the
    // fingers.
    const struct {
        const char* name;
        float startSpread, endSpread;  // pixels between the fingers
        float fieldOfView;
    } cases[] = {
        {"fingers apart: zoom in", 100, 200, 50},
        {"fingers together: zoom out, capped", 200, 50, 60},
        {"far apart: capped at the closest", 100, 1000, 20},
        {"both fingers on one spot", 0, 0, 60},
        {"from one spot outwards", 0, 100, 50},
    };
    for (const auto& c : cases) {
        // Without this the zoom of one case would carry over into the next.
        camera->fieldOfView = 60.0f;
        const Vector2 centre(270, 480);
        input.PressTouch(1, centre - Vector2(c.startSpread / 2, 0));
        input.PressTouch(2, centre + Vector2(c.startSpread / 2, 0));
        engine.Frame(kStep);
        input.MoveTouch(1, centre - Vector2(c.endSpread / 2, 0));
        input.MoveTouch(2, centre + Vector2(c.endSpread / 2, 0));
        engine.Frame(kStep);
        EXPECT_FLOAT_EQ(camera->fieldOfView, c.fieldOfView) << c.name;
        EXPECT_FLOAT_EQ(rig->fovRelativeSpeed, camera->fieldOfView / 100.0f) << c.name;
        EXPECT_EQ(RigPosition(), Vector3(0, 10, 10)) << c.name;
        input.ReleaseTouch(1, centre - Vector2(c.endSpread / 2, 0));
        input.ReleaseTouch(2, centre + Vector2(c.endSpread / 2, 0));
        // The first frame takes in both lifts and the second runs with no touch left, so the next
        // case can press fingers 1 and 2 afresh.
        engine.Frame(kStep);
        engine.Frame(kStep);
        EXPECT_TRUE(std::isfinite(camera->fieldOfView)) << c.name;
        EXPECT_TRUE(test::Finite(RigPosition())) << c.name;
    }
}

// Lifting both fingers in the same frame ends the pinch as well, so the next drag pans.
TEST_F(PinchAndZoomPerspectiveTest, APinchWhoseFingersLiftTogetherDoesNotBlockTheNextDrag) {
    const Vector2 centre(270, 480);
    input.PressTouch(1, centre - Vector2(50, 0));
    input.PressTouch(2, centre + Vector2(50, 0));
    engine.Frame(kStep);
    input.MoveTouch(1, centre - Vector2(80, 0));
    input.MoveTouch(2, centre + Vector2(80, 0));
    engine.Frame(kStep);
    // Has to hold here, or the check below that the flag is cleared would pass without any pinch.
    ASSERT_TRUE(rig->isZooming);
    input.ReleaseTouch(1, centre - Vector2(80, 0));
    input.ReleaseTouch(2, centre + Vector2(80, 0));
    engine.Frame(kStep);
    engine.Frame(kStep);
    EXPECT_FALSE(rig->isZooming);

    const Vector3 before = RigPosition();
    input.PressTouch(1, centre);
    engine.Frame(kStep);
    input.MoveTouch(1, centre + Vector2(10, 0));
    engine.Frame(kStep);
    EXPECT_NE(RigPosition(), before);
}

// The offset is the rig minus the point 10 x |forward z| ahead of the camera.
TEST_F(PinchAndZoomPerspectiveTest, CentringMovesTheRigOverThePointAndKeepsControlOff) {
    // Forward is (0, -0.707, -0.707), so the distance is 10 x 0.707 = 7.07 and the point is (0,
    // 10, 10) + 7.07 x forward = (0, 5, 5). The rig minus that point is (0, 5, 5) again.
    EXPECT_NEAR(glm::distance(rig->groundOffset, Vector3(0, 5, 5)), 0.0f, 1e-4f);
    rig->CenterAt(Vector3(3, 0, -4));
    EXPECT_FALSE(rig->isEnabled);
    for (int frame = 0; frame < 30; ++frame) engine.Frame(kStep);
    // The offset gives x = 3 + 0 and z = -4 + 5 = 1, but the height stays at the rig's own 10
    // instead of becoming 0 + 5.
    EXPECT_NEAR(glm::distance(RigPosition(), Vector3(3, 10, 1)), 0.0f, 1e-4f);

    Flick(Vector2(270, 480));
    for (int frame = 0; frame < 5; ++frame) engine.Frame(kStep);
    EXPECT_NEAR(glm::distance(RigPosition(), Vector3(3, 10, 1)), 0.0f, 1e-4f);

    camera->fieldOfView = 30.0f;
    // Nothing has turned control back on since the centring, so the zoom reset has to work without
    // it.
    rig->ResetCameraZoom();
    for (int frame = 0; frame < 30; ++frame) engine.Frame(kStep);
    EXPECT_FLOAT_EQ(camera->fieldOfView, rig->maxFOV);
    rig->ToggleCameraComponent(false);
    EXPECT_FALSE(camera->IsEnabled());
}

TEST_F(PinchAndZoomPerspectiveTest, ASecondControllerRemovesItself) {
    GameObject& other = engine.CreateGameObject("OtherRig");
    other.AddComponent<PinchAndZoomPerspective>();
    // After one frame the newcomer is off its object, and the shared instance must still be the
    // first rig.
    engine.Frame(kStep);
    EXPECT_EQ(other.GetComponent<PinchAndZoomPerspective>(), nullptr);
    EXPECT_EQ(PinchAndZoomPerspective::Instance(), rig);
}

/// Hears the touches that land on its object.
class TouchProbe : public Component, public ITouchable {
    NW_COMPONENT(TouchProbe)
public:
    int began = 0;
    // Counts and answers true in one expression: the increment comes first, so the first touch
    // already compares 1 > 0.
    bool TouchBegan() override { return ++began > 0; }
    bool TouchMoved() override { return false; }
    bool TouchEnded() override { return false; }
    bool TouchEntered() override { return false; }
};

TEST(InputManagerTest, ANewTouchReachesTheTouchableAboveTheColliderUnderIt) {
    Engine engine;
    Input& input = engine.System<Input>();
    GameObject& cameraObject = engine.CreateGameObject("Camera");
    cameraObject.GetTransform().SetPosition(Vector3(0, 0, -10));
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    GameObject& door = engine.CreateGameObject("Door");
    TouchProbe& probe = door.AddComponent<TouchProbe>();
    // The collider sits on a child that has no touchable, so the touch has to climb to the door to
    // be heard.
    engine.CreateGameObject("Panel", &door.GetTransform()).AddComponent<BoxCollider>();
    GameObject& managerObject = engine.CreateGameObject("Input");
    InputManager& manager = managerObject.AddComponent<InputManager>();
    manager.mainCamera = Ref<Camera>(&camera);
    // Both settings belong to the engine's input and outlive the manager that switched them off,
    // so the end of the test checks that destroying it puts them back.
    EXPECT_FALSE(input.simulateMouseWithTouches);
    EXPECT_FALSE(input.multiTouchEnabled);

    LogCapture log;
    input.PressTouch(1, Vector2(270, 480));
    engine.Frame(kStep);
    // Still the same finger: neither the move nor the lift may count as a new touch, so began
    // stays at 1.
    input.MoveTouch(1, Vector2(280, 480));
    engine.Frame(kStep);
    input.ReleaseTouch(1, Vector2(280, 480));
    engine.Frame(kStep);
    input.PressTouch(1, Vector2(20, 20));  // beside the panel
    engine.Frame(kStep);
    EXPECT_EQ(probe.began, 1);
    EXPECT_EQ(log.Count("Door"), 1);

    engine.Destroy(managerObject);
    engine.Frame(kStep);
    EXPECT_TRUE(input.simulateMouseWithTouches);
    EXPECT_TRUE(input.multiTouchEnabled);
}

}  // namespace
}  // namespace nw
