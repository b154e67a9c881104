/*
 * Tests for small UI and scene widgets, run in a headless-style engine built afresh for each test.
 * The fixture first creates a tagged main camera, then each test builds objects from JSON or
 * instantiates a popup, advances the engine by frames or seconds, and reads back transforms,
 * sprites, saved data or pulse counts. Camera size matters to the label and flyer tests, since
 * their expected numbers derive from it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "camera_input/CameraController.h"
#include "core/DataManager.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "progression/Popup.h"
#include "support/AssetEngine.h"
#include "ui/Flyer.h"
#include "ui/HapticsButton.h"

namespace nw {
namespace {

using Json = nlohmann::ordered_json;

/// Widgets as a designer places them, under an orthographic main camera of size 5 at the origin.
class WidgetsTest : public ::testing::Test {
protected:
    WidgetsTest() {
        GameObject& object = app.engine->CreateGameObject("MainCamera");
        object.tag = "MainCamera";
        camera = &object.AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f;
        object.AddComponent<CameraController>();
    }

    // Wraps the one object in an array, the form app.Build is given, so tests can describe a
    // single widget.
    GameObject& Build(Json object) { return app.Build(Json::array({std::move(object)})); }

    test::AssetEngine app;
    // Points into a component held by the engine's object, so it is usable only while app lives.
    Camera* camera = nullptr;
};

TEST_F(WidgetsTest, AWorldLabelShrinksWithTheZoomBetweenItsSizes) {
    GameObject& label = Build(Json::parse(R"({"name": "Label", "components": [
        {"type": "ResizeUIWorld", "fields": {"maxSize": 1.0, "minSize": 0.4}}]})"));
    // The expected scales fit size / 30 held between minSize and maxSize: 15 gives 0.5, 6 gives
    // 0.2 raised to 0.4, and 45 gives 1.5 cut to 1.0. Only the first pair names its type, from
    // which the bare braces after it are deduced.
    for (auto [ortho, scale] : {std::pair{15.0f, 0.5f}, {6.0f, 0.4f}, {30.0f, 1.0f}, {45.0f, 1.0f}}) {
        camera->orthographicSize = ortho;
        app.engine->Frame(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(label.GetTransform().LocalScale().x, scale) << "camera size " << ortho;
        EXPECT_FLOAT_EQ(label.GetTransform().LocalScale().z, scale);
    }
    // A label made after the last zoom takes the camera's size as it starts.
    camera->orthographicSize = 15.0f;
    app.engine->Frame(1.0f / 60.0f);
    GameObject& later = Build(Json::parse(R"({"name": "Later", "components": [
        {"type": "ResizeUIWorld", "fields": {"maxSize": 1.0, "minSize": 0.4}}]})"));
    app.engine->Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(later.GetTransform().LocalScale().x, 0.5f);
}

TEST_F(WidgetsTest, ARotatorTurnsAHundredDegreesASecondAboutItsDepthAxis) {
    GameObject& spinner = Build(Json::parse(R"({"name": "Spinner", "components": [{"type": "Rotator"}]})"));
    app.Play(0.5);
    EXPECT_NEAR(spinner.GetTransform().LocalEulerAngles().z, 50.0f, 0.01f);
    EXPECT_NEAR(spinner.GetTransform().LocalEulerAngles().x, 0.0f, 0.01f);
}

TEST_F(WidgetsTest, AFlyerCrossesItsPathAtItsSpeedAndThenRemovesItself) {
    // Viewport heights 0.1, 0.5 and 1.1 lie 4 and 6 units apart under this camera.
    GameObject& bird = Build(Json::parse(R"({"name": "Bird", "components": [{"type": "Flyer", "fields": {
        "speed": 2.0,
        "trajectories": [{"viewportPoints": [{"x": 0.5, "y": 0.1}, {"x": 0.5, "y": 0.5}, {"x": 0.5, "y": 1.1}]}]
    }}]})"));
    // Tracks whether the object still exists; the plain reference bird must not be used once the
    // flyer has removed itself.
    const Ref<GameObject> alive(&bird);
    // Size 5 makes the view 10 units high, so the path is 4 + 6 = 10 units, flown at speed 2 in 5
    // seconds.
    EXPECT_FLOAT_EQ(bird.GetComponent<Flyer>()->FlightSeconds(), 5.0f);
    EXPECT_NEAR(bird.GetTransform().Position().y, -4.0f, 1e-4f);
    app.Play(4.9);
    // Stops here if the bird went too early, so the check at 5.1 seconds proves removal at the
    // path's end.
    ASSERT_TRUE(alive);
    app.Play(0.2);
    EXPECT_FALSE(alive);
}

TEST_F(WidgetsTest, TheHapticsSwitchShowsTheSavedStateAndPulsesOnlyWhenSwitchedOn) {
    DataManager& data = *app.managers->data;
    GameObject& settings = app.Instantiate("SettingsPopup");
    settings.GetComponent<Popup>()->Show();
    app.engine->Frame(1.0f / 60.0f);
    Image& icon = app.At<Image>(settings, "Panel/Haptics/Icon");
    Button& button = app.At<Button>(settings, "Panel/Haptics");
    // Held by reference, so each later check reads the current count without fetching it again.
    const int& pulses = app.engine->GetHaptics().impactPulses;
    EXPECT_EQ(icon.sprite, "HapticsOn");
    EXPECT_EQ(pulses, 1) << "a pulse when first shown with haptics on";

    button.Click();
    EXPECT_FALSE(data.Player_Data().hapticsOn);
    EXPECT_EQ(icon.sprite, "HapticsOff");
    EXPECT_EQ(pulses, 1) << "no pulse when switching off";

    data.CompleteTutorial(TutorialStepName::IntroEnd);
    data.SaveData();
    // Parses the stored text instead of asking data, which shows that the switched-off state
    // reached the store.
    EXPECT_FALSE(
        Json::parse(app.engine->Store().GetString(DataManager::Save_Key)).at("hapticsOn").get<bool>());

    button.Click();
    EXPECT_EQ(icon.sprite, "HapticsOn");
    EXPECT_EQ(pulses, 2);
}

}  // namespace
}  // namespace nw
