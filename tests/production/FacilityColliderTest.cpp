/*
 * Sends simulated touches at facilities and checks which of them gain focus. The fixture builds a
 * small scene with a camera, three facilities and a UI panel; a test turns world points into
 * pixels with ScreenOf, presses and releases through Tap, then reads the focus flags, the markers
 * and the area. Each touch change is followed by an engine frame, because the reaction happens
 * while a frame runs. The tests cover taps to be ignored, focus passing from one facility to
 * another, boosts from repeated taps, and drags.
 */
#include <gtest/gtest.h>

#include <string>

#include "areas/AreaManager.h"
#include "camera_input/CameraController.h"
#include "camera_input/UIChecker.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Collider.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/UiEventSystem.h"
#include "production/Facility.h"
#include "production/FacilityCollider.h"
#include "support/ManagerScene.h"
#include "tutorial/TutorialManager.h"

namespace nw {
namespace {

/// An area that counts its taps.
class CountingArea : public GameArea {
    NW_COMPONENT(CountingArea)
public:
    bool focused = false;
    int taps = 0;
    float tapBoost() const override { return 1.0f; }
    int Index() const override { return 0; }
    // Unlocked, because a facility of a locked area takes no focus and its taps would then go
    // uncounted.
    bool IsUnlocked() const override { return true; }
    bool IsFocused() const override { return focused; }
    void Tapping() override { ++taps; }
    void CheckAreaCompletion() override {}
};

/// The managers with two areas, the first unlocked; a camera looking along +z at the xy plane (96 px a
/// unit, the origin at the screen's centre) with the camera controller on it; the yard and the stack of
/// area 0 at x = -2 and x = 2, the quarry of the locked area 1 above them; and a panel over the stack's
/// upper half.
class FacilityColliderTest : public ::testing::Test {
protected:
    FacilityColliderTest() {
        // These flags decide which facilities may react: yard and stack belong to the unlocked
        // area, the quarry to the locked one.
        game.areas[0]->isUnlocked = true;
        game.areas[1]->isUnlocked = false;
        GameObject& cameraObject = engine.CreateGameObject("Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.GetTransform().SetPosition(Vector3(0, 0, -10));
        camera = &cameraObject.AddComponent<Camera>();
        camera->orthographic = true;
        controller = &cameraObject.AddComponent<CameraController>();
        game.game->GetGameObject().AddComponent<UIChecker>();

        yard = &MakeFacility("Yard", *game.areas[0], Vector3(-2, 0, 0));
        stack = &MakeFacility("Stack", *game.areas[0], Vector3(2, 0, 0));
        quarry = &MakeFacility("Quarry", *game.areas[1], Vector3(0, 3, 0));

        GameObject& canvas = engine.CreateGameObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& panel = engine.CreateGameObject("Panel", &canvas.GetTransform());
        RectTransform& rect = panel.AddComponent<RectTransform>();
        // The panel's centre, 192 px right and 50 px up, lies over the stack at x = 2. It covers
        // heights from 30 to 70 px, about 0.31 to 0.73 units, so the stack's own centre at height
        // 0 stays free and can be tapped.
        rect.anchoredPosition = Vector2(192, 50);
        rect.sizeDelta = Vector2(100, 40);
        panel.AddComponent<Image>();
        engine.Frame(0.02f);
    }

    // Links facility, collider and area so that each can be reached from the other. The manager's
    // area must already be set, as it is dereferenced here. The marker starts hidden, so a marker
    // shown later means that the facility was selected.
    FacilityCollider& MakeFacility(const std::string& name, AreaManager& manager, Vector3 position) {
        GameObject& object = engine.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        // The box reaches 0.75 units to each side; the yard covers x from -2.75 to -1.25 and the
        // stack from 1.25 to 2.75, so one point cannot hit both.
        object.AddComponent<BoxCollider>().size = Vector3(1.5f);
        Facility& facility = object.AddComponent<Facility>();
        FacilityCollider& collider = object.AddComponent<FacilityCollider>();
        GameObject& marker = engine.CreateGameObject(name + "Selected", &object.GetTransform());
        marker.SetActive(false);
        collider.selectedFaciliyFx = Ref<GameObject>(&marker);
        facility.facilityCollider = Ref<FacilityCollider>(&collider);
        facility.parentArea = Ref<GameArea>(manager.area.Get());
        manager.area->facilities.emplace_back(&facility);
        return collider;
    }

    Vector2 ScreenOf(Vector3 world) const { return Vector2(camera->WorldToScreenPoint(world)); }
    static bool MarkerShown(const FacilityCollider& collider) {
        return collider.selectedFaciliyFx->ActiveSelf();
    }

    // Press and release each get their own frame, so the engine sees two separate phases.
    // Different points for the two let a test lift the finger somewhere else.
    void Tap(Vector2 down, Vector2 up) {
        input.PressTouch(1, down);
        engine.Frame(0.02f);
        input.ReleaseTouch(1, up);
        engine.Frame(0.02f);
    }
    void Tap(const FacilityCollider& collider) {
        const Vector2 at = ScreenOf(collider.GetTransform().Position());
        Tap(at, at);
    }

    // Members are initialised from top to bottom: engine binds to the one app holds, and game and
    // input need engine. Moving either above it would use a reference that is not bound yet.
    test::TestEngine app;
    Engine& engine = *app.engine;
    test::ManagerScene game{engine, 2};
    Input& input = engine.System<Input>();
    Camera* camera = nullptr;
    CameraController* controller = nullptr;
    FacilityCollider* yard = nullptr;
    FacilityCollider* stack = nullptr;
    FacilityCollider* quarry = nullptr;
};

TEST_F(FacilityColliderTest, TapsThatAreNotOnAnUnlockedFacilityFocusNothing) {
    // Both points are inside the stack's box, which reaches 0.75 units up and down. The first is
    // 0.4 * 96 = 38 px below the centre, clear of the panel; the second is about 50 px above it,
    // in the panel's middle.
    const Vector2 stackFree = ScreenOf(Vector3(2, -0.4f, 0));
    const Vector2 stackUnderPanel = ScreenOf(Vector3(2, 0.52f, 0));
    // The cases below prove something only if one point is free of UI and the other is covered, so
    // the test stops here if the layout differs.
    ASSERT_FALSE(engine.System<UiEventSystem>().IsPointerOverUi(stackFree));
    ASSERT_TRUE(engine.System<UiEventSystem>().IsPointerOverUi(stackUnderPanel));
    const struct {
        const char* name;
        Vector2 down, up;
    } cases[] = {
        {"the facility of a locked area", ScreenOf(Vector3(0, 3, 0)), ScreenOf(Vector3(0, 3, 0))},
        {"released over the panel", stackFree, stackUnderPanel},
        {"pressed and released over the panel", stackUnderPanel, stackUnderPanel},
        {"pressed on one facility, released on another", stackFree, ScreenOf(Vector3(-2, 0, 0))},
    };
    for (const auto& c : cases) {
        // Nothing is reset between cases, since none may focus anything; a focus gained by one
        // case would also show up in those after it.
        Tap(c.down, c.up);
        for (const FacilityCollider* collider : {yard, stack, quarry}) {
            EXPECT_FALSE(collider->isFocus) << c.name << ": " << collider->GetGameObject().name;
            EXPECT_FALSE(MarkerShown(*collider)) << c.name << ": " << collider->GetGameObject().name;
        }
    }
    EXPECT_FALSE(game.areas[0]->isFocus);
}

TEST_F(FacilityColliderTest, ATapFocusesTheFacilityAloneAndGivesTheCameraBackAfterCentring) {
    Tap(*yard);
    EXPECT_TRUE(yard->isFocus);
    EXPECT_TRUE(MarkerShown(*yard));
    EXPECT_TRUE(game.areas[0]->isFocus);

    // Switched off by hand, so that finding it enabled at the end shows that something turned it
    // back on during the run.
    controller->isEnabled = false;
    Tap(*stack);
    EXPECT_TRUE(stack->isFocus);
    EXPECT_TRUE(MarkerShown(*stack));
    // Focus is exclusive: tapping the stack also takes focus and marker from the yard, though
    // nothing here calls UnFocus on it.
    EXPECT_FALSE(yard->isFocus);
    EXPECT_FALSE(MarkerShown(*yard));
    // 60 frames of 0.02 s give the camera 1.2 s to finish its move.
    for (int frame = 0; frame < 60; ++frame) engine.Frame(0.02f);
    EXPECT_TRUE(controller->isEnabled);  // the camera's move ended and gave control back

    // The marker alone can be shown and hidden; the focus stays.
    stack->ShowSelectedFx(false);
    EXPECT_FALSE(MarkerShown(*stack));
    EXPECT_TRUE(stack->isFocus);
}

TEST_F(FacilityColliderTest, AFocusedFacilityTappedAgainBoostsItsAreaOutsideTheTutorial) {
    for (const bool duringTutorial : {false, true}) {
        SCOPED_TRACE(duringTutorial ? "during the tutorial" : "outside the tutorial");
        GameObject& areaObject = engine.CreateGameObject("CountingArea");
        CountingArea& area = areaObject.AddComponent<CountingArea>();
        // Swaps in the counting area, so that a boost of the yard's area raises a counter the test
        // can read.
        yard->GetGameObject().GetComponent<Facility>()->parentArea = Ref<GameArea>(&area);
        GameObject& tutorialObject = engine.CreateGameObject("Tutorial");
        TutorialManager& tutorial = tutorialObject.AddComponent<TutorialManager>();
        // A tutorial manager exists in both rounds; only a step in its list makes the tutorial
        // count as running.
        if (duringTutorial) tutorial.steps.emplace_back(&tutorialObject.AddComponent<TutorialStep>());
        engine.Frame(0.02f);

        Tap(*yard);
        EXPECT_TRUE(yard->isFocus);
        EXPECT_EQ(area.taps, 0);  // the focusing tap is not a boost
        Tap(*yard);
        Tap(*yard);
        EXPECT_TRUE(yard->isFocus);
        EXPECT_EQ(area.taps, duringTutorial ? 0 : 2);

        // Focus must be dropped before the second round, or its first tap would already be a
        // repeated one rather than the focusing tap.
        yard->UnFocus();
        engine.Destroy(areaObject);
        engine.Destroy(tutorialObject);
        engine.Frame(0.02f);
    }
}

// The camera controller marks the view as moving while a drag pans it; a finger lifted at the end of
// such a drag, even over the facility it started on, is no tap.
TEST_F(FacilityColliderTest, ADragThatEndsOnAFacilityDoesNotFocusIt) {
    const Vector2 start = ScreenOf(yard->GetTransform().Position());
    input.PressTouch(1, start);
    engine.Frame(0.02f);
    for (int i = 1; i <= 10; ++i) {
        // Ten moves of 8 px carry the finger 80 px to the right in small steps, one a frame.
        input.MoveTouch(1, start + Vector2(static_cast<float>(8 * i), 0.0f));
        engine.Frame(0.02f);
    }
    // Back at the starting pixel, the release is in the same place as the press, so position alone
    // cannot tell this drag from a tap.
    input.MoveTouch(1, start);
    engine.Frame(0.02f);
    // Read while the finger is still down, since lifting it may end the movement.
    const bool moving = CameraController::IsMoving.Get();
    input.ReleaseTouch(1, start);
    engine.Frame(0.02f);
    if (!moving) GTEST_SKIP() << "this camera controller does not pan";
    EXPECT_FALSE(yard->isFocus);
}

}  // namespace
}  // namespace nw
