/*
 * Checks how touches reach boxes in the world and how Input deals out queued events. A press goes
 * to the collider under it, and a tap follows only when the finger lifts over that same collider;
 * probes on the boxes count both. Events queued on Input show up as the engine runs a frame, so
 * the tests alternate between the two. The tap tests get their screen points by projecting world
 * positions through the fixture's camera.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/TapRouter.h"
#include "support/TapProbe.h"

namespace nw {
namespace {

using test::TapProbe;

/// An orthographic camera looking along +z at two boxes, one at x = 0 and one at x = 3.
class TapRouterTest : public ::testing::Test {
protected:
    TapRouterTest() {
        GameObject& cameraObject = engine.CreateGameObject("Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.GetTransform().SetPosition(Vector3(0, 0, -10));
        camera = &cameraObject.AddComponent<Camera>();
        camera->orthographic = true;
        target = &MakeBox("Target", Vector3(0.0f));
        other = &MakeBox("Other", Vector3(3, 0, 0));
        engine.Frame(0.02f);
    }

    TapProbe& MakeBox(const std::string& name, Vector3 position) {
        GameObject& object = engine.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>();
        return object.AddComponent<TapProbe>();
    }
    Vector2 ScreenOf(Vector3 world) const { return Vector2(camera->WorldToScreenPoint(world)); }
    // Press and release each get a frame, with no move between, so the router sees both ends and
    // the release point decides whether it is a tap.
    void Tap(Vector2 down, Vector2 up) {
        input.PressTouch(1, down);
        engine.Frame(0.02f);
        input.ReleaseTouch(1, up);
        engine.Frame(0.02f);
    }

    Engine engine;
    TapRouter& router = engine.System<TapRouter>();
    Input& input = engine.System<Input>();
    Camera* camera = nullptr;
    TapProbe* target = nullptr;
    TapProbe* other = nullptr;
};

TEST_F(TapRouterTest, PressAndReleaseOnTheSameColliderTaps) {
    // A point of (0.3, 0.2) is still on the box at the origin, while x = -3 meets no box and x = 3
    // meets the other one. A press counts even when no tap follows.
    const struct {
        const char* name;
        Vector3 down, up;
        int targetDowns, targetTaps, otherDowns;
    } cases[] = {
        {"same collider", {0, 0, 0}, {0.3f, 0.2f, 0}, 1, 1, 0},
        {"released on empty ground", {0, 0, 0}, {-3, 0, 0}, 1, 0, 0},
        {"released on another collider", {0, 0, 0}, {3, 0, 0}, 1, 0, 0},
        {"pressed on empty ground", {-3, 0, 0}, {0, 0, 0}, 0, 0, 0},
        {"pressed on the other", {3, 0, 0}, {3, 0, 0}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        target->downs = target->taps = other->downs = other->taps = 0;
        Tap(ScreenOf(c.down), ScreenOf(c.up));
        EXPECT_EQ(target->downs, c.targetDowns) << c.name;
        EXPECT_EQ(target->taps, c.targetTaps) << c.name;
        EXPECT_EQ(other->downs, c.otherDowns) << c.name;
    }
}

// A finger lifted in the frame of the destroy finds the target still in memory, only marked; lifted
// later, it finds it gone. Either way no tap reaches it: the counts live in the test, so a tap that did
// fails here instead of writing into freed memory. A live component beside a destroyed one still hears.
TEST_F(TapRouterTest, TargetDestroyedWhilePressedGetsNoTap) {
    const struct {
        const char* name;
        bool wholeObject;
        bool liftInTheSameFrame;
    } cases[] = {
        {"object destroyed, lifted in the same frame", true, true},
        {"probe destroyed, lifted in the same frame", false, true},
        {"object destroyed, lifted a frame later", true, false},
        {"probe destroyed, lifted a frame later", false, false},
    };
    // Three below the fixture's boxes, so the press meets only the doomed one.
    const Vector2 point = ScreenOf(Vector3(0, -3, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TapProbe& doomed = MakeBox("Doomed", Vector3(0, -3, 0));
        // Shares the object and its collider, so it should hear the tap when only the probe next
        // to it is destroyed.
        TapProbe& beside = doomed.GetGameObject().AddComponent<TapProbe>();
        int doomedTaps = 0;
        int besideTaps = 0;
        doomed.heard = &doomedTaps;
        beside.heard = &besideTaps;
        engine.Frame(0.02f);
        input.PressTouch(0, point);
        engine.Frame(0.02f);
        ASSERT_EQ(doomed.downs, 1);

        // Taken while the probe still exists; the end of the loop needs the object after the probe
        // is gone.
        GameObject& object = doomed.GetGameObject();
        if (c.wholeObject) {
            engine.Destroy(object);
        } else {
            engine.Destroy(doomed);
        }
        if (!c.liftInTheSameFrame) engine.Frame(0.02f);
        input.ReleaseTouch(0, point);
        engine.Frame(0.02f);
        EXPECT_EQ(doomedTaps, 0);
        EXPECT_EQ(besideTaps, c.wholeObject ? 0 : 1);
        EXPECT_EQ(target->taps + other->taps, 0);
        // The next case puts its box at the same point, so this one has to go first; the frame
        // after it completes the destroy.
        if (!c.wholeObject) engine.Destroy(object);
        engine.Frame(0.02f);
    }
}

TEST_F(TapRouterTest, TouchesOverTheInterfaceNeverReachTheWorld) {
    const Vector2 onTarget = ScreenOf(Vector3(0.0f));
    bool overUi = true;
    // Captures the flag by reference, so the answer can change between press and release.
    router.isOverUi = [&overUi](Vector2) { return overUi; };
    Tap(onTarget, onTarget);
    EXPECT_EQ(target->downs, 0);

    // Queued while the flag is still true, but the router asks during the frame, when it is false,
    // so the press counts.
    input.PressTouch(1, onTarget);
    overUi = false;
    engine.Frame(0.02f);
    input.ReleaseTouch(1, onTarget);
    overUi = true;  // a panel slid in under the finger
    engine.Frame(0.02f);
    EXPECT_EQ(target->downs, 1);
    EXPECT_EQ(target->taps, 0);
}

TEST_F(TapRouterTest, LayerMaskLimitsWhatCanBeTapped) {
    target->GetGameObject().layer = 5;
    // 1 << 5 is the bit of layer 5; inverted, the mask admits every layer but that one.
    router.layerMask = ~(1 << 5);
    Tap(ScreenOf(Vector3(0.0f)), ScreenOf(Vector3(0.0f)));
    EXPECT_EQ(target->downs, 0);
    router.layerMask = 1 << 5;
    Tap(ScreenOf(Vector3(0.0f)), ScreenOf(Vector3(0.0f)));
    EXPECT_EQ(target->taps, 1);
}

TEST_F(TapRouterTest, TouchPhasesAdvanceOneStepPerFrame) {
    using P = TouchPhase;
    input.PressTouch(4, Vector2(10, 10));
    input.MoveTouch(4, Vector2(15, 10));  // waits: the press position holds for its frame
    input.PressTouch(5, Vector2(50, 50));
    input.ReleaseTouch(5, Vector2(60, 50));  // pressed and released between two frames
    // Finger 4 goes Began at x 10, Moved to 15, then Stationary; finger 5 goes Began, Ended and is
    // gone by the third frame. Giving each phase its own frame keeps a quick press from being
    // lost.
    const struct {
        std::vector<P> phases;
        float deltaX;  // of finger 4
    } frames[] = {
        {{P::Began, P::Began}, 0},
        {{P::Moved, P::Ended}, 5},
        {{P::Stationary}, 0},
    };
    for (const auto& frame : frames) {
        engine.Frame(0.02f);
        std::vector<P> phases;
        for (int i = 0; i < input.TouchCount(); ++i) phases.push_back(input.GetTouch(i).phase);
        EXPECT_EQ(phases, frame.phases);
        EXPECT_EQ(input.GetTouch(0).fingerId, 4);
        EXPECT_EQ(input.GetTouch(0).deltaPosition.x, frame.deltaX);
    }
    input.ReleaseTouch(4, Vector2(15, 10));
    engine.Frame(0.02f);
    EXPECT_EQ(input.GetTouch(0).phase, P::Ended);
    engine.Frame(0.02f);
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_EQ(input.GetTouch(0).fingerId, -1);

    // With multi-touch off, finger 2 is dropped while finger 1 stays down.
    input.multiTouchEnabled = false;
    input.PressTouch(1, Vector2(10, 10));
    input.PressTouch(2, Vector2(20, 20));
    engine.Frame(0.02f);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
}

TEST_F(TapRouterTest, MouseAndBackKeyAreReportedForOneFrame) {
    input.ScrollMouse(Vector2(0, 2));
    input.SetMouse(Vector2(100, 200), true);
    input.SetMouseButton(0, false);  // waits for the next frame
    input.PressBack();
    input.PressTouch(0, Vector2(std::numeric_limits<float>::quiet_NaN(), 0));  // ignored
    // The button goes down in the first frame and up in the second although both were queued
    // together; the wheel and the back key last one frame, and the third is quiet.
    const struct {
        bool held, down, up, back;
        float scroll;
    } frames[] = {
        {true, true, false, true, 2}, {false, false, true, false, 0}, {false, false, false, false, 0}};
    for (const auto& frame : frames) {
        engine.Frame(0.02f);
        EXPECT_EQ(input.GetMouseButton(0), frame.held);
        EXPECT_EQ(input.GetMouseButtonDown(0), frame.down);
        EXPECT_EQ(input.GetMouseButtonUp(0), frame.up);
        EXPECT_EQ(input.GetKeyDown(Key::Escape), frame.back);
        EXPECT_EQ(input.MouseScrollDelta().y, frame.scroll);
        // Unlike the button edges, the position holds from frame to frame.
        EXPECT_EQ(input.MousePosition(), Vector2(100, 200));
        EXPECT_EQ(input.TouchCount(), 0);
    }
    EXPECT_FALSE(input.GetMouseButton(7));
}

}  // namespace
}  // namespace nw
