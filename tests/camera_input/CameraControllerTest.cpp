/*
 * Checks panning, pinch zoom, keys and centring by feeding input to an engine frame by frame. One
 * fixture builds a small rig in code with known speeds and bounds, so results can be worked out by
 * hand; the other loads the game's own scene and tries the camera together with its buttons, areas
 * and reloads. Input set between two frames is taken up by the next, so a press and its first move
 * usually get separate frames. IsMoving, IsZooming and IsCentering are shared by the whole class,
 * and IsMoving is also read after its controller is gone.
 */
#include "camera_input/CameraController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "camera_input/KeyboardCamera.h"
#include "core/GameTypes.h"
#include "core/base/ConsumableManager.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/LogCapture.h"
#include "platform/Ray.h"
#include "platform/TapRouter.h"
#include "platform/UiEventSystem.h"
#include "progression/AddNewSpotButton.h"
#include "support/Finite.h"

namespace nw {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Where the line of sight through a screen point meets the ground.
Vector3 GroundUnder(const Camera& camera, Vector2 screen) {
    // Solves origin.y + t * direction.y = 0. From a height of 20 with direction.y at -0.848, t is
    // about 23.6. A level ray would divide by zero, so the camera has to look down.
    const Ray ray = camera.ScreenPointToRay(screen);
    return ray.GetPoint(-ray.origin.y / ray.direction.y);
}

/// Counts taps, and those a world handler would ignore because the camera is being dragged.
class MovingProbe : public Component {
    NW_COMPONENT(MovingProbe)
public:
    int taps = 0;
    int tapsWhileMoving = 0;
    void OnTap() override {
        ++taps;
        // The flag is read inside the tap, because by the end of the same frame the controller has
        // already cleared it.
        if (CameraController::IsMoving.Get()) ++tapsWhileMoving;
    }
};

/// A rig at height 20 carrying a main camera that looks down at 58 degrees, a UI camera and the pan
/// axes, in a box of +-50 around the origin.
class CameraControllerTest : public ::testing::Test {
protected:
    // Both cameras are children of the rig, so panning moves the rig alone and the cameras go with
    // it.
    CameraControllerTest() {
        GameObject& rigObject = engine.CreateGameObject("Rig");
        rigObject.GetTransform().SetPosition(Vector3(0, 20, 0));
        rig = &rigObject.GetTransform();
        cam = &AddCamera("Cam", "MainCamera");
        uiCam = &AddCamera("UiCam", "Untagged");
        GameObject& direction = engine.CreateGameObject("Direction", rig);
        controller = &rigObject.AddComponent<CameraController>();
        controller->cam = cam;
        controller->uiCam = uiCam;
        controller->direction = &direction;
        controller->speed = 1.35f;
        controller->disaccelSpeed = 200.0f;
        controller->zoomSpeed = 0.04f;
        controller->minX = controller->minZ = -50.0f;
        controller->maxX = controller->maxZ = 50.0f;
        controller->minSize = 8.0f;
        controller->maxSize = 20.0f;
        // This frame comes after the fields are set, so the controller starts with these bounds
        // and speeds.
        engine.Frame(kFrame);
    }

    Camera& AddCamera(const char* name, const char* tag) {
        GameObject& object = engine.CreateGameObject(name, rig);
        object.tag = tag;
        // At 58 degrees down from a height of 20, the middle of the view meets the ground 20 / tan
        // 58 = 12.5 units ahead of the rig.
        object.GetTransform().SetLocalEulerAngles(Vector3(58, 0, 0));
        Camera& camera = object.AddComponent<Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 14.0f;
        return camera;
    }

    Input& In() { return engine.System<Input>(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(kFrame);
    }
    /// Presses, moves by `step` a frame for `frames` frames, and lifts at the last place.
    Vector2 Drag(Vector2 from, Vector2 step, int frames) {
        // The press gets a frame before the first move, so the controller knows where the finger
        // began. The lift gets one as well and adds no movement of its own.
        In().PressTouch(0, from);
        Frames(1);
        for (int i = 0; i < frames; ++i) {
            from += step;
            In().MoveTouch(0, from);
            Frames(1);
        }
        In().ReleaseTouch(0, from);
        Frames(1);
        return from;
    }
    void ExpectSane() {
        const Vector3 p = rig->Position();
        // A failure here leaves this helper at once, but the calling test carries on.
        ASSERT_TRUE(test::Finite(p));
        EXPECT_GE(p.x, controller->minX);
        EXPECT_LE(p.x, controller->maxX);
        EXPECT_GE(p.z, controller->minZ);
        EXPECT_LE(p.z, controller->maxZ);
        EXPECT_TRUE(std::isfinite(cam->orthographicSize));
        EXPECT_GE(cam->orthographicSize, controller->minSize);
        EXPECT_LE(cam->orthographicSize, controller->maxSize);
    }

    // The pointers below are borrowed from objects living in this engine; a test that destroys one
    // must not use its pointer afterwards.
    Engine engine;
    Transform* rig = nullptr;
    Camera* cam = nullptr;
    Camera* uiCam = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, ADragMovesFromTwoPixelsAFrameAndStopsTheMomentTheFingerLifts) {
    // The limit applies to the movement in one frame, not to the whole drag: ten frames of 1.9
    // pixels add up to 19 and still leave the rig where it was.
    const struct {
        float pixelsPerFrame;
        bool moves;
    } cases[] = {{1.0f, false}, {1.9f, false}, {2.0f, true}, {30.0f, true}};
    for (const auto& c : cases) {
        const Vector3 before = rig->Position();
        Drag(Vector2(270, 480), Vector2(c.pixelsPerFrame, 0), 10);
        const Vector3 lifted = rig->Position();
        EXPECT_EQ(lifted != before, c.moves) << c.pixelsPerFrame;
        EXPECT_FALSE(CameraController::IsMoving.Get()) << c.pixelsPerFrame;
        Frames(30);
        // The comparison is exact, so even a slight drift in the 30 frames after the lift fails.
        EXPECT_EQ(rig->Position(), lifted) << "no glide after " << c.pixelsPerFrame;
    }
}

// A tap handler runs before the frame's updates; it must still see the drag that just ended.
TEST_F(CameraControllerTest, TheWorldFollowsTheFingerAndTapsAtTheEndOfADragSeeTheCameraMoving) {
    GameObject& box = engine.CreateGameObject("Box");
    // Wide enough to lie under the finger at both ends of the drag, so the lift has something to
    // tap.
    box.AddComponent<BoxCollider>().size = Vector3(40, 1, 40);
    MovingProbe& probe = box.AddComponent<MovingProbe>();
    engine.System<TapRouter>();

    const Vector2 start(200, 400);
    const Vector3 held = GroundUnder(*cam, start);
    const Vector2 end = Drag(start, Vector2(6, 4), 20);
    EXPECT_EQ(probe.taps, 1);
    EXPECT_EQ(probe.tapsWhileMoving, 1);
    // The length of the finger's path on the ground. The camera is orthographic and keeps its
    // angle, so the distance between two screen points does not depend on where the rig stands
    // now.
    const float dragged = glm::length(GroundUnder(*cam, end) - GroundUnder(*cam, start));
    EXPECT_GT(dragged, 1.0f);
    EXPECT_LT(glm::length(GroundUnder(*cam, end) - held), 0.1f * dragged)
        << "the ground under the finger stays under it";

    // Pressed and lifted in place, this tap must not inherit the flag from the drag before it.
    In().PressTouch(0, start);
    Frames(1);
    In().ReleaseTouch(0, start);
    Frames(1);
    EXPECT_EQ(probe.taps, 2);
    EXPECT_EQ(probe.tapsWhileMoving, 1) << "a plain tap is a tap";
}

TEST_F(CameraControllerTest, APinchZoomsAboutTheFingersWithinTheSizesAndTheUiCameraFollows) {
    const Vector2 centre(150, 700);
    const Vector3 between = GroundUnder(*cam, centre);
    In().PressTouch(1, centre - Vector2(50, 0));
    In().PressTouch(2, centre + Vector2(50, 0));
    Frames(1);
    // The fingers start 100 pixels apart and end 200 apart. At 0.04 per pixel the 100 gained take
    // 4 off the size of 14, leaving 10, and the far plane comes to 10 + 110 = 120.
    for (float spread = 60; spread <= 100; spread += 10) {
        In().MoveTouch(1, centre - Vector2(spread, 0));
        In().MoveTouch(2, centre + Vector2(spread, 0));
        Frames(1);
    }
    EXPECT_NEAR(cam->orthographicSize, 14.0f - 100.0f * 0.04f, 1e-3f) << "fingers apart zoom in";
    EXPECT_EQ(uiCam->orthographicSize, cam->orthographicSize);
    EXPECT_FLOAT_EQ(cam->farClipPlane, cam->orthographicSize + 110.0f);
    // The fingers' centre is not the middle of the screen, so the rig has to shift while the size
    // changes to keep this ground point in place.
    EXPECT_LT(glm::length(GroundUnder(*cam, centre) - between), 0.01f);
    EXPECT_TRUE(CameraController::IsZooming.Get());

    // Far apart: the size stops at its smallest.
    In().MoveTouch(1, centre - Vector2(2000, 0));
    In().MoveTouch(2, centre + Vector2(2000, 0));
    Frames(1);
    // The gap jumps from 200 to 4000 pixels, which would take 152 off the size. It stops at 8, and
    // the UI camera gets the limited value, not the raw one.
    EXPECT_EQ(cam->orthographicSize, controller->minSize);
    EXPECT_EQ(uiCam->orthographicSize, controller->minSize);

    // One finger lifts, the other drags on: the drag starts where that finger is, without a jump.
    In().ReleaseTouch(1, centre - Vector2(2000, 0));
    Frames(1);
    const Vector3 before = rig->Position();
    // The finger is reported at the place it already had, so a change of the rig could come only
    // from a start point left over from the pinch.
    In().MoveTouch(2, centre + Vector2(2000, 0));
    Frames(1);
    EXPECT_EQ(rig->Position(), before);
    EXPECT_FALSE(CameraController::IsZooming.Get());
    In().MoveTouch(2, centre + Vector2(2010, 0));
    Frames(1);
    // Ten pixels in one frame give 10 / 60 * 0.8 * 1.35 = 0.18 units, where 1.35 is the fixture's
    // speed.
    EXPECT_NEAR(glm::length(rig->Position() - before), 10.0f * kFrame * 0.8f * 1.35f, 1e-3f);
}

TEST_F(CameraControllerTest, BadInputLeavesTheCameraFiniteInsideItsBoxAndNotMoving) {
    // The cases run one after another on the same rig, so damage left by one can show in the next.
    // A feed may also change the camera's pixel size, which the loop puts back afterwards.
    const struct {
        const char* what;
        void (*feed)(Input&, Camera&);
    } cases[] = {
        {"two fingers on one spot",
         [](Input& in, Camera&) {
             // The gap between the fingers is zero, so a calculation that divided by it would
             // break down.
             in.PressTouch(1, Vector2(100, 100));
             in.PressTouch(2, Vector2(100, 100));
         }},
        {"a drag far out of the window, released there",
         [](Input& in, Camera&) {
             // Press, move and lift all arrive before the same frame, so the finger is gone again
             // by the time the frame runs.
             in.PressTouch(0, Vector2(270, 480));
             in.MoveTouch(0, Vector2(-90000, 90000));
             in.ReleaseTouch(0, Vector2(-90000, 90000));
         }},
        {"a drag the system cancels",
         [](Input& in, Camera&) {
             in.PressTouch(0, Vector2(270, 480));
             in.MoveTouch(0, Vector2(900, 100));
             in.CancelTouch(0);
         }},
        {"a drag on a 1 x 1 screen",
         [](Input& in, Camera& camera) {
             camera.pixelWidth = camera.pixelHeight = 1;
             in.PressTouch(0, Vector2(0, 0));
             in.MoveTouch(0, Vector2(300, 300));
             in.ReleaseTouch(0, Vector2(300, 300));
         }},
        {"a drag on a minimised window",
         [](Input& in, Camera& camera) {
             // With zero pixels, scaling by the size of the screen means dividing by zero.
             camera.pixelWidth = camera.pixelHeight = 0;
             in.PressTouch(0, Vector2(10, 10));
             in.MoveTouch(0, Vector2(300, 300));
             in.ReleaseTouch(0, Vector2(300, 300));
         }},
        {"a burst of wheel pinches in one frame",
         [](Input& in, Camera&) {
             // The presses take a frame of their own; the burst all lands in the next one.
             in.PressTouch(1, Vector2(190, 480));
             in.PressTouch(2, Vector2(350, 480));
             for (int i = 0; i < 300; ++i) {
                 // The spread climbs from 10 to 1970 pixels in steps of 40 and drops back, six
                 // times over, with a turn of the wheel at each step.
                 const float spread = 10.0f + static_cast<float>(i % 50) * 40.0f;
                 in.MoveTouch(1, Vector2(270 - spread, 480));
                 in.MoveTouch(2, Vector2(270 + spread, 480));
                 in.ScrollMouse(Vector2(0, 1));
             }
         }},
        {"a position that is not a number",
         [](Input& in, Camera&) {
             // NaN compares false with both bounds, so an ordinary clamp would let it through to
             // the rig.
             in.PressTouch(0, Vector2(270, 480));
             in.MoveTouch(0, Vector2(NAN, 480));
             in.ReleaseTouch(0, Vector2(270, NAN));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.feed(In(), *cam);
        Frames(8);
        ExpectSane();
        // The lifts come after the sanity check, so cases that leave fingers down are judged while
        // they are still down. All three touches are lifted, whichever the case pressed.
        In().ReleaseTouch(0, Vector2(0, 0));
        In().ReleaseTouch(1, Vector2(0, 0));
        In().ReleaseTouch(2, Vector2(0, 0));
        Frames(2);
        EXPECT_FALSE(CameraController::IsMoving.Get());
        cam->pixelWidth = 540;
        cam->pixelHeight = 960;
    }
}

TEST_F(CameraControllerTest, CenteringMovesTheRigOverHalfASecondAndLocksTouchMeanwhile) {
    int completions = 0;
    const Vector3 target(10, 0, 30);
    controller->CenterAt(target, false, 0.0f, [&] { ++completions; });
    Frames(10);
    // Half a second is 30 frames, so after ten the rig is still on its way.
    const Vector3 midway = rig->Position();
    Drag(Vector2(270, 480), Vector2(20, 0), 3);
    In().PressTouch(1, Vector2(100, 100));
    In().PressTouch(2, Vector2(200, 100));
    Frames(1);
    // The gap grows from 100 to 300 pixels. At 0.04 per pixel that would bring the size down to
    // its minimum of 8 if zooming were not locked.
    In().MoveTouch(2, Vector2(400, 100));
    Frames(1);
    EXPECT_EQ(cam->orthographicSize, 14.0f) << "no zoom while centring";
    In().ReleaseTouch(1, Vector2(100, 100));
    In().ReleaseTouch(2, Vector2(400, 100));
    Frames(30);
    // By now 47 frames have passed since the call, well over the 30 of the move, and the touches
    // in between must not have made the callback run twice or not at all.
    EXPECT_EQ(completions, 1);
    EXPECT_NE(midway, rig->Position());
    // The target lies at height 0, but centring leaves the rig's own height alone.
    EXPECT_EQ(rig->Position().y, 20.0f);
    // The target must end in the middle column, half of 540 pixels. Its height on the screen
    // serves as the base for the second centring.
    const Vector2 plain(cam->WorldToScreenPoint(target));
    EXPECT_NEAR(plain.x, 270.0f, 0.5f);

    // The same target again, so the two heights on the screen differ through the flag alone.
    // Screen y grows upwards, and 480 is half of 960.
    controller->CenterAt(target, true, 0.0f, {});
    Frames(40);
    const Vector2 top(cam->WorldToScreenPoint(target));
    EXPECT_GT(top.y, plain.y + 100.0f) << "centring at the top puts the point higher";
    EXPECT_GT(top.y, 480.0f);
    EXPECT_FALSE(controller->isEnabled) << "control stays off until the caller turns it on";
}

TEST_F(CameraControllerTest, CenterAndReturnComesBackAndClearsItsFlag) {
    const Vector3 start = rig->Position();
    controller->CenterAtAndReturn(Vector3(-20, 0, 40), true, 0.0f, {});
    // The flag is set by the call itself, before a frame has run. Forty frames then cover the way
    // there and 90 more the way back, which ends with control switched on, unlike CenterAt.
    EXPECT_TRUE(CameraController::IsCentering.Get());
    Frames(40);
    EXPECT_NE(rig->Position(), start);
    Frames(90);
    EXPECT_FALSE(CameraController::IsCentering.Get());
    EXPECT_TRUE(controller->isEnabled);
    EXPECT_LT(glm::length(rig->Position() - start), 1e-3f);
}

TEST_F(CameraControllerTest, BoundsThatAreInvertedOrMissingKeepTheCameraAtItsStart) {
    // A second controller removes itself while another is the instance, so the fixture's has to go
    // first. Only the component is destroyed; its camera stays for the new rigs to borrow.
    engine.Destroy(*controller);
    Frames(1);
    // The inverted case puts minX at 5 and maxX at -5. In the missing case all four are zero, a
    // box that would pull the rig from (3, 20, 4) over to the origin if it were applied.
    const struct {
        const char* what;
        float minX, maxX, minZ, maxZ;
    } cases[] = {{"inverted", 5, -5, 0, 10}, {"missing", 0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        GameObject& other = engine.CreateGameObject("OtherRig");
        other.GetTransform().SetPosition(Vector3(3, 20, 4));
        CameraController& bounded = other.AddComponent<CameraController>();
        bounded.cam = cam;
        bounded.minX = c.minX;
        bounded.maxX = c.maxX;
        bounded.minZ = c.minZ;
        bounded.maxZ = c.maxZ;
        Frames(1);
        EXPECT_TRUE(log.Contains("Camera bounds of OtherRig"));
        Drag(Vector2(270, 480), Vector2(30, 30), 5);
        EXPECT_EQ(other.GetTransform().Position(), Vector3(3, 20, 4));
        // Removed so that the controller of the next case finds no other instance.
        engine.Destroy(other);
        Frames(1);
    }
}

TEST_F(CameraControllerTest, ADestroyedControllerIsNoLongerTheInstanceAndADuplicateRemovesItself) {
    EXPECT_EQ(CameraController::Instance(), controller);
    GameObject& second = engine.CreateGameObject("SecondRig");
    CameraController& duplicate = second.AddComponent<CameraController>();
    // No frame is needed: the duplicate is marked as destroyed before AddComponent returns.
    EXPECT_TRUE(duplicate.IsDestroyed());
    EXPECT_EQ(CameraController::Instance(), controller);

    Drag(Vector2(270, 480), Vector2(30, 0), 2);
    In().PressTouch(0, Vector2(270, 480));
    In().MoveTouch(0, Vector2(300, 480));
    Frames(3);
    // One movement and then frames without: the flag stays on while the finger is down, so the
    // controller is destroyed in the middle of a drag.
    ASSERT_TRUE(CameraController::IsMoving.Get());
    engine.Destroy(controller->GetGameObject());
    // The instance is cleared by Destroy itself, while the shared flag is given one more frame.
    EXPECT_EQ(CameraController::Instance(), nullptr);
    Frames(1);
    EXPECT_FALSE(CameraController::IsMoving.Get()) << "the flags go with their controller";
}

/// The default scene, as the game starts it.
class CameraInGameTest : public ::testing::Test {
protected:
    // Index 0 is Game, the first name in the list of build scenes. Fatal assertions cannot be used
    // in a constructor, so a failed load is recorded here without stopping the test.
    CameraInGameTest() {
        Engine::Options options;
        options.assetDirectory = std::filesystem::path(NW_SOURCE_DIR) / "assets";
        engine = std::make_unique<Engine>(std::move(options));
        RegisterGameTypes(engine->Types());
        engine->System<TapRouter>();
        engine->System<UiEventSystem>();
        engine->SetBuildScenes({"Game", "BuildScene"});
        EXPECT_TRUE(engine->LoadScene(0));
        Frames(2);
        controller = CameraController::Instance();
        cam = Camera::Main(*engine);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->Frame(kFrame);
    }

    std::unique_ptr<Engine> engine;
    CameraController* controller = nullptr;
    Camera* cam = nullptr;
};

TEST_F(CameraInGameTest, DragsOfTheSceneKeepTheGroundUnderTheFingerWithinATenth) {
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(cam, nullptr);
    Input& input = engine->System<Input>();
    // Sideways, upward and diagonal drags are tried apart, so an error on one axis cannot hide
    // behind the other.
    for (const Vector2 step : {Vector2(8, 0), Vector2(0, 8), Vector2(-6, -6)}) {
        Vector2 finger(270, 600);
        const Vector3 held = GroundUnder(*cam, finger);
        input.PressTouch(0, finger);
        Frames(1);
        for (int i = 0; i < 20; ++i) {
            finger += step;
            input.MoveTouch(0, finger);
            Frames(1);
        }
        const Vector3 under = GroundUnder(*cam, finger);
        // Going back 20 steps gives the place where the finger began, so this is the length of its
        // path on the ground.
        const float dragged = glm::length(GroundUnder(*cam, finger - step * 20.0f) - under);
        EXPECT_LT(glm::length(under - held), 0.1f * dragged) << step.x << "," << step.y;
        input.ReleaseTouch(0, finger);
        Frames(2);
    }
}

TEST_F(CameraInGameTest, ADragThatEndsOnAWorldButtonDoesNotPressIt) {
    ConsumableManager* money = ConsumableManager::Instance();
    ASSERT_NE(money, nullptr);
    // Enough to buy with, as the plain tap at the end proves. Without that tap the first check
    // could pass simply because the button did nothing.
    money->silverCoin.value = 1000.0;
    Input& input = engine->System<Input>();
    const std::vector<AddNewSpotButton*> buttons = engine->FindObjectsOfType<AddNewSpotButton>();
    ASSERT_FALSE(buttons.empty());
    // Projected once, before the drag. From then on the ground follows the finger, and the button
    // with it.
    Vector2 finger(cam->WorldToScreenPoint(buttons.front()->GetTransform().Position()));
    input.PressTouch(0, finger);
    Frames(1);
    for (int i = 0; i < 10; ++i) {
        finger += Vector2(3, 0);
        input.MoveTouch(0, finger);
        Frames(1);
    }
    input.ReleaseTouch(0, finger);
    Frames(2);
    EXPECT_EQ(money->silverCoin.value, 1000.0) << "the button moved with the finger, yet no tap";

    input.PressTouch(0, finger);
    Frames(1);
    input.ReleaseTouch(0, finger);
    Frames(2);
    EXPECT_LT(money->silverCoin.value, 1000.0) << "a tap where the button now is buys";
}

TEST_F(CameraInGameTest, AReloadedSceneAnswersWithItsOwnController) {
    ASSERT_NE(controller, nullptr);
    // The fixture's controller pointer is stale from here on, so the test continues with the
    // instance from the reloaded scene.
    engine->Destroy(controller->GetGameObject());
    EXPECT_EQ(CameraController::Instance(), nullptr);
    Frames(1);
    ASSERT_TRUE(engine->LoadScene(0));
    Frames(2);
    CameraController* reloaded = CameraController::Instance();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_FALSE(reloaded->IsDestroyed());
    // A real drag shows that the new controller receives input, not just that it is registered.
    engine->System<Input>().PressTouch(0, Vector2(270, 500));
    Frames(1);
    engine->System<Input>().MoveTouch(0, Vector2(300, 500));
    Frames(1);
    EXPECT_TRUE(CameraController::IsMoving.Get()) << "the new controller pans";
}

TEST_F(CameraInGameTest, KeysPanZoomAndHomeComesBackInsideTheBox) {
    ASSERT_NE(controller, nullptr);
    Input& input = engine->System<Input>();
    Transform& rig = controller->GetTransform();
    const Vector3 start = rig.Position();
    input.PressKey(Key::D);
    input.PressKey(Key::Up);
    Frames(30);
    const Vector3 moved = rig.Position();
    EXPECT_GT(moved.x, start.x);
    EXPECT_GT(moved.z, start.z);
    // Both keys are let go before Left goes down, or D would pull against it.
    input.ReleaseKey(Key::D);
    input.ReleaseKey(Key::Up);
    input.PressKey(Key::Left);
    Frames(600);
    // Ten seconds of Left reach the edge. The equality is exact, so the rig must be set to minX,
    // not merely stopped near it.
    EXPECT_EQ(rig.Position().x, controller->minX) << "keys stop at the box";
    input.ReleaseKey(Key::Left);

    const float size = cam->orthographicSize;
    input.PressKey(Key::Plus);
    Frames(10);
    input.ReleaseKey(Key::Plus);
    Frames(1);
    EXPECT_LT(cam->orthographicSize, size);

    // Down and up with no frame between, so the key must be noticed even though it is no longer
    // held when the frame runs. The 60 frames then cover the half second of centring.
    input.PressKey(Key::Home);
    input.ReleaseKey(Key::Home);
    Frames(60);
    EXPECT_TRUE(controller->isEnabled);
    const GameObject* area0 = engine->Find("Areas/Area0");
    ASSERT_NE(area0, nullptr);
    // lastCenter is the point that was centred on, not the rig's position, so it is compared with
    // the area while the rig is checked against its box.
    EXPECT_EQ(controller->lastCenter, area0->GetTransform().Position()) << "the first area";
    EXPECT_GE(rig.Position().z, controller->minZ);
}

}  // namespace
}  // namespace nw
