/*
 * Checks when a temple turns itself on and when a tap on it is answered. MakeTemple starts it
 * switched off, and a frame then lets it settle its state from the tutorial, or from there being
 * none. An answered tap is seen through the camera rig, which loses control when the view is
 * centred on the temple. Nothing here gives that control back, so refused taps have to be tested
 * before the accepted one.
 */
#include <gtest/gtest.h>

#include "camera_input/CameraController.h"
#include "core/DataManager.h"
#include "core/PrestigeSystem.h"
#include "core/Temple.h"
#include "platform/GameObject.h"
#include "platform/TextLabel.h"
#include "progression/PerksManager.h"
#include "progression/Popup.h"
#include "support/ManagerScene.h"
#include "tutorial/TutorialManager.h"

namespace nw {
namespace {

using test::ManagerScene;
using test::TestEngine;

/// A temple with its floating button and label, the perk screen's popup, and a camera rig whose
/// control a centring move takes away.
class PrestigeTempleTest : public ::testing::Test {
protected:
    PrestigeTempleTest() {
        prestige = &scene.data->GetGameObject().AddComponent<PrestigeSystem>();
        prestige->prestigePointPrice = 1000.0f;
        GameObject& perksObject = app.engine->CreateGameObject("Perks");
        PerksManager& perks = perksObject.AddComponent<PerksManager>();
        popup = &app.engine->CreateGameObject("Popup", &perksObject.GetTransform()).AddComponent<Popup>();
        perks.popup = Ref<Popup>(popup);
        camera = &app.engine->CreateGameObject("CameraRig").AddComponent<CameraController>();
    }

    // Links the button and label before the first frame and starts inactive with the button
    // hidden, so a temple found active later was switched on after this point.
    Temple& MakeTemple() {
        GameObject& object = app.engine->CreateGameObject("Temple");
        object.GetTransform().SetPosition(Vector3(0.0f, 0.0f, 41.0f));
        GameObject& sign = app.engine->CreateGameObject("Button", &object.GetTransform());
        Temple& temple = object.AddComponent<Temple>();
        temple.button = Ref<GameObject>(&sign);
        temple.pointsText = Ref<TextLabel>(&sign.AddComponent<TextLabel>());
        temple.ToggleActive(false);
        return temple;
    }

    // Stays true once a tap has been answered, so a later check in the same test could not tell a
    // second opening from the first.
    bool Opened() const { return !camera->isEnabled; }

    TestEngine app;
    ManagerScene scene{*app.engine};
    PrestigeSystem* prestige = nullptr;
    Popup* popup = nullptr;
    CameraController* camera = nullptr;
};

TEST_F(PrestigeTempleTest, ItAnswersOnlyWhenActiveOutsideTheTutorialAndWithThePerksClosed) {
    Temple& temple = MakeTemple();
    TutorialManager& tutorial = app.engine->CreateGameObject("Tutorial").AddComponent<TutorialManager>();
    temple.tutorialManager = Ref<TutorialManager>(&tutorial);
    app.engine->Frame(0.02f);
    ASSERT_FALSE(temple.active);  // the introduction is not over
    EXPECT_FALSE(temple.button->ActiveSelf());
    temple.OnTapDown();
    EXPECT_FALSE(Opened());

    GameObject& stepObject = app.engine->CreateGameObject("Step");
    // A single step is enough: it is running now, and the one AdvanceStep call below ends it.
    tutorial.steps = {Ref<TutorialStep>(&stepObject.AddComponent<TutorialStep>())};
    // Forced on although the introduction is unfinished, so that the running step is what refuses
    // the next tap.
    temple.ToggleActive(true);
    EXPECT_TRUE(temple.button->ActiveSelf());
    temple.OnTapDown();
    EXPECT_FALSE(Opened()) << "a tutorial step is running";
    tutorial.AdvanceStep();

    popup->Show();
    // 60 frames of 0.02 make 1.2 seconds, enough for the popup to finish opening; the assertion
    // makes sure the tap below meets an open popup.
    for (int i = 0; i < 60; ++i) app.engine->Frame(0.02f);
    ASSERT_TRUE(popup->IsOpen());
    temple.OnTapDown();
    EXPECT_FALSE(Opened()) << "the perk screen is open";
    popup->Hide();
    // The popup gets the same time to close before the tap that must succeed.
    for (int i = 0; i < 60; ++i) app.engine->Frame(0.02f);

    temple.OnTapDown();
    EXPECT_TRUE(Opened());
}

TEST_F(PrestigeTempleTest, ItWakesWithTheEndOfTheIntroductionAndShowsThePointsOnOffer) {
    Temple& temple = MakeTemple();
    // Not handed to the temple, unlike in the test above: its presence in the scene has to be
    // enough to keep the temple off.
    TutorialManager& tutorial = app.engine->CreateGameObject("Tutorial").AddComponent<TutorialManager>();
    (void)tutorial;
    app.engine->Frame(0.02f);
    EXPECT_FALSE(temple.active);
    scene.data->CompleteTutorial(TutorialStepName::IntroEnd);
    // The temple takes up the finished introduction during a frame, so one has to run before the
    // check.
    app.engine->Frame(0.02f);
    EXPECT_TRUE(temple.active);
    EXPECT_TRUE(temple.button->ActiveSelf());

    prestige->AddMoney(2500.0);
    app.engine->Frame(0.02f);
    // 2500 at 1000 per point is 2.5, rounded to the even 2.
    EXPECT_EQ(temple.pointsText->text, "+ 2");
}

TEST_F(PrestigeTempleTest, WithoutATutorialInTheSceneItIsActiveFromTheStart) {
    Temple& temple = MakeTemple();
    app.engine->Frame(0.02f);
    EXPECT_TRUE(temple.active);
    temple.OnTapDown();
    EXPECT_TRUE(Opened());
}

}  // namespace
}  // namespace nw
