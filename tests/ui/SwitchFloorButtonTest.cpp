/*
 * Checks the floor switch from button to camera in a small scene written out in the test. Two
 * floors, their manager, a camera and the switch are built together, and one frame is run before
 * the singletons are fetched. The test then goes down and up again by clicking, and asks for the
 * current floor in between. After each step it compares the floor index, the camera's culling
 * mask, the icons, the haptic pulses and the number of floor change events.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "camera_input/CameraController.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/Layers.h"
#include "production/FloorManager.h"
#include "support/AssetEngine.h"
#include "ui/SwitchFloorButton.h"

namespace nw {
namespace {

using Json = nlohmann::ordered_json;

TEST(SwitchFloorButtonTest, TheSwitchGoesToTheOtherFloorOnlyAndPulsesOnlyWhenItMoves) {
    test::AssetEngine app;
    GameObject& cameraObject = app.engine->CreateGameObject("MainCamera");
    cameraObject.tag = "MainCamera";
    Camera& camera = cameraObject.AddComponent<Camera>();
    cameraObject.AddComponent<CameraController>();
    const int cryptMask = LayerMaskOf({"Floor0"});
    // The complement of the crypt's mask: the two share no layer, so the camera's mask alone tells
    // which floor is shown.
    const int surfaceMask = ~cryptMask;
    // The raw string is interrupted twice to insert the masks as numbers. The order in floorArray
    // makes Crypt index 0 and Surface index 1, and Surface leaves out floorType, so it relies on
    // the default.
    GameObject& root = app.Build(Json::parse(R"([
        {"name": "Crypt", "components": [{"type": "Floor", "fields": {"floorType": "Underground", "floorLayerMask": )" +
                                             std::to_string(cryptMask) + R"(}}]},
        {"name": "Surface", "components": [{"type": "Floor", "fields": {"floorLayerMask": )" +
                                             std::to_string(surfaceMask) + R"(}}]},
        {"name": "Floors", "components": [{"type": "FloorManager", "fields": {
            "floorArray": [{"ref": "Crypt"}, {"ref": "Surface"}]}}]},
        {"name": "Switch", "components": [
            {"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}, {"type": "CanvasGroup"},
            {"type": "SwitchFloorButton", "fields": {"button": {"ref": "Switch"}, "icon": {"ref": "Switch/Icon"},
                "arrowUp": {"ref": "Switch/Up"}, "arrowDown": {"ref": "Switch/Down"}, "canvasGroup": {"ref": "Switch"}}}],
         "children": [
            {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"name": "Up", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"name": "Down", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}
    ])"));
    (void)root;
    app.engine->Frame(1.0f / 60.0f);
    FloorManager& floors = *FloorManager::Instance();
    SwitchFloorButton& button = *SwitchFloorButton::Instance();
    // A reference to the engine's running count, so it follows each pulse, while pulsesAtStart
    // below is a copy to measure from.
    const int& pulses = app.engine->GetHaptics().impactPulses;
    const int pulsesAtStart = pulses;
    int changes = 0;
    // Kept in a variable declared after the counter, so the subscription is destroyed before the
    // counter its callback refers to.
    Subscription counted = FloorManager::UpdateMachineColliders.Subscribe([&changes] { ++changes; });
    EXPECT_EQ(floors.CurrentFloorIndex(), 1);
    EXPECT_EQ(camera.cullingMask, surfaceMask);

    button.SwitchToSurface();
    EXPECT_EQ(pulses, pulsesAtStart) << "already on the surface: nothing, not even a pulse";
    EXPECT_EQ(changes, 0);

    // Goes through the Button component instead of calling the switch directly, so the link
    // between the two is tested as well.
    button.GetGameObject().GetComponent<Button>()->Click();
    // The button and the manager number floors differently: underground is -1 for the button but
    // index 0 for the manager.
    EXPECT_EQ(button.CurFloor(), -1);
    EXPECT_EQ(floors.CurrentFloorIndex(), 0);
    EXPECT_EQ(camera.cullingMask, cryptMask);
    EXPECT_EQ(pulses, pulsesAtStart + 1);
    EXPECT_EQ(button.icon->sprite, button.undergroundSprite);
    EXPECT_EQ(button.arrowDown->color, button.blue);

    button.SwitchToUnderground();
    EXPECT_EQ(pulses, pulsesAtStart + 1) << "already below";
    // One event for two requests: the click moved the floor, the repeated request did not.
    EXPECT_EQ(changes, 1);

    button.GetGameObject().GetComponent<Button>()->Click();
    EXPECT_EQ(floors.CurrentFloorIndex(), 1);
    EXPECT_EQ(camera.cullingMask, surfaceMask);
    EXPECT_EQ(button.icon->sprite, button.surfaceSprite);
    EXPECT_EQ(button.arrowUp->color, button.blue);
    EXPECT_EQ(pulses, pulsesAtStart + 2);
}

}  // namespace
}  // namespace nw
