/*
 * Checks whether the interface checker's single static answer, pointer over the interface or not,
 * is right for fingers, for the mouse and inside tap handlers. The fixture sets a panel at the
 * screen's centre and a box with a probe in the world below it. Tests queue input, run one frame
 * and read the answer, which persists from frame to frame; the probe records the answer as it
 * stands in the middle of a frame, when a tap reaches its object.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "camera_input/UIChecker.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"

namespace nw {
namespace {

/// Writes down what the interface checker says when a finger lands on its object and lifts from it.
class CheckingProbe : public Component {
    NW_COMPONENT(CheckingProbe)
public:
    // One entry per callback, oldest first, so a press and a lift on the object leave two.
    std::vector<bool> heard;
    void OnTapDown() override { heard.push_back(UIChecker::IsOverUI()); }
    void OnTap() override { heard.push_back(UIChecker::IsOverUI()); }
};

/// A 540 x 960 screen with a 200 x 200 panel at its centre and, beside it, a box in the world.
class UICheckerTest : public ::testing::Test {
protected:
    UICheckerTest() {
        GameObject& cameraObject = engine.CreateGameObject("Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.GetTransform().SetPosition(Vector3(0, 0, -10));
        cameraObject.AddComponent<Camera>().orthographic = true;
        GameObject& box = engine.CreateGameObject("Box");
        box.GetTransform().SetPosition(Vector3(0, -3, 0));
        box.AddComponent<BoxCollider>();
        probe = &box.AddComponent<CheckingProbe>();

        GameObject& canvas = engine.CreateGameObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& panel = engine.CreateGameObject("Panel", &canvas.GetTransform());
        panel.AddComponent<RectTransform>().sizeDelta = Vector2(200, 200);
        panel.AddComponent<Image>();
        checker = &engine.CreateGameObject("Managers").AddComponent<UIChecker>();
        engine.Frame(0.02f);
    }

    Engine engine;
    Input& input = engine.System<Input>();
    UIChecker* checker = nullptr;
    CheckingProbe* probe = nullptr;
    const Vector2 onPanel{270, 480};
    const Vector2 offPanel{270, 100};
    // The view shows 96 pixels to a world unit, so the box at y = -3 lies 288 pixels under the
    // centre, at pixel 192. The panel covers y 380 to 580, which leaves this point and offPanel
    // both outside it.
    const Vector2 onBox{270, 480 - 3 * 96};
};

// Each step feeds some input, runs a frame and reads the answer.
TEST_F(UICheckerTest, TheFirstTouchDecidesThenTheMouseAndOtherwiseTheLastAnswerHolds) {
    struct Step {
        const char* name;
        // A lambda converts to a plain function pointer only if it captures nothing, so the two
        // points are passed in.
        void (*feed)(Input&, Vector2 on, Vector2 off);
        bool overUi;
    };
    // One running story: each step starts from the pointers and the answer the step before it
    // left, so the order matters. A pointer still counts in the frame of its lift, which is why
    // the second finger becomes first only in the step after, one that feeds nothing and just runs
    // a frame. A mouse with no button down is not looked at, so moving it changes nothing.
    const Step steps[] = {
        {"a finger down on the panel", [](Input& in, Vector2 on, Vector2) { in.PressTouch(1, on); }, true},
        {"the finger slides off it", [](Input& in, Vector2, Vector2 off) { in.MoveTouch(1, off); }, false},
        {"a second finger on the panel: the first still decides",
         [](Input& in, Vector2 on, Vector2) { in.PressTouch(2, on); }, false},
        {"the first finger lifts off the panel",
         [](Input& in, Vector2, Vector2 off) { in.ReleaseTouch(1, off); }, false},
        {"the second finger is first now", [](Input&, Vector2, Vector2) {}, true},
        {"it lifts over the panel", [](Input& in, Vector2 on, Vector2) { in.ReleaseTouch(2, on); }, true},
        {"no pointer: the last answer holds",
         [](Input& in, Vector2, Vector2 off) { in.SetMousePosition(off); }, true},
        {"the mouse pressed off the panel", [](Input& in, Vector2, Vector2 off) { in.SetMouse(off, true); },
         false},
        {"the mouse dragged onto it", [](Input& in, Vector2 on, Vector2) { in.SetMousePosition(on); }, true},
        {"the mouse lets go off it", [](Input& in, Vector2, Vector2 off) { in.SetMouse(off, false); }, false},
        {"the mouse only hovers over it", [](Input& in, Vector2 on, Vector2) { in.SetMousePosition(on); },
         false},
    };
    for (const Step& step : steps) {
        step.feed(input, onPanel, offPanel);
        engine.Frame(0.02f);
        EXPECT_EQ(UIChecker::IsOverUI(), step.overUi) << step.name;
    }
    // The same press on the panel gave true in the first step; with the checker destroyed it must
    // give false.
    engine.Destroy(checker->GetGameObject());
    engine.Frame(0.02f);
    input.PressTouch(1, onPanel);
    engine.Frame(0.02f);
    EXPECT_FALSE(UIChecker::IsOverUI()) << "a scene without a checker";
}

// World taps are routed before the frame's updates: the answer a tap handler gets must already be this
// frame's, not the one the checker kept from the frame before.
TEST_F(UICheckerTest, ATapHandlerHearsTheAnswerForTheTouchThatTapped) {
    // Leaves true behind as the kept answer. A handler that heard the old answer would then record
    // true for the box, where false is right.
    input.PressTouch(1, onPanel);
    engine.Frame(0.02f);
    input.ReleaseTouch(1, onPanel);
    engine.Frame(0.02f);
    ASSERT_TRUE(UIChecker::IsOverUI());

    input.PressTouch(1, onBox);
    engine.Frame(0.02f);
    input.ReleaseTouch(1, onBox);
    engine.Frame(0.02f);
    // Two entries, one for the press and one for the lift; the taps on the panel did not reach the
    // probe.
    EXPECT_EQ(probe->heard, (std::vector<bool>{false, false}));
}

}  // namespace
}  // namespace nw
