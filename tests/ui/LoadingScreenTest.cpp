/*
 * Tests the loading screen and the after-reset screen across a real scene reload. A temporary
 * asset folder holds a tiny scene, while the templates come from the game itself, so the engine
 * loads the true screens without the rest of the game. Time advances in fixed steps of 0.01 s,
 * which lets the tests check when elements appear, when the reload happens and when the tutorial
 * is released. Singletons are fetched again after a reload, because the scene's objects are new by
 * then.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/GameTypes.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Transform.h"
#include "support/TempDirectory.h"
#include "tutorial/TutorialManager.h"
#include "ui/LoadingScreen.h"
#include "ui/ScreenAfterReset.h"

namespace nw {
namespace {

constexpr float kFrame = 0.01f;

/// An engine whose first scene holds the game's loading and after-reset screens (from their
/// templates), a tutorial and a marker object that tells one load of the scene from the next.
class LoadingScreenTest : public ::testing::Test {
protected:
    LoadingScreenTest() {
        const std::filesystem::path assets = temp.Path() / "assets";
        std::filesystem::create_directories(assets / "scenes");
        // Linked rather than copied, so the tests always see the game's current templates next to
        // a scene folder of their own.
        std::filesystem::create_directory_symlink(std::filesystem::path(NW_SOURCE_DIR) / "assets/templates",
                                                  assets / "templates");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the engine reads it.
        std::ofstream(assets / "scenes/Mini.json") << R"({"name": "Mini", "buildIndex": 0, "objects": [
            {"instance": "LoadingScreen"}, {"instance": "ScreenAfterReset"}, {"name": "Marker"},
            {"name": "Tutorial", "components": [{"type": "TutorialManager"}]}]})";
        Engine::Options options;
        options.assetDirectory = assets;
        engine = std::make_unique<Engine>(std::move(options));
        // Has to come before LoadScene, since the scene file refers to its components by type
        // name.
        RegisterGameTypes(engine->Types());
        engine->SetBuildScenes({"Mini"});
        EXPECT_TRUE(engine->LoadScene(0));
        // Renamed, so that only the first load answers to this name.
        engine->Find("Marker")->name = "FirstLoad";
    }

    // A reload brings back an object called Marker, never FirstLoad, so the name's absence shows
    // that the first scene is gone.
    bool Reloaded() const { return engine->Find("FirstLoad") == nullptr; }

    void Play(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame, so 1.55 s gives 155 frames and
        // an inexact division cannot lose one.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) engine->Frame(kFrame);
    }

    // Declared before the engine and so destroyed after it; the asset folder exists for as long as
    // the engine does.
    test::TempDirectory temp;
    std::unique_ptr<Engine> engine;
};

TEST_F(LoadingScreenTest, ItBuildsUpElementByElementThenReloadsAndHandsOverToTheNewScene) {
    LoadingScreen* loading = LoadingScreen::Current();
    ASSERT_NE(loading, nullptr);
    const std::vector<TweenableElement> elements = loading->tweenableElements;
    ASSERT_EQ(elements.size(), 6u);

    loading->OpenAnimation();
    // A value of -1 marks an element not yet seen growing, and reloadedAt uses it in the same way.
    std::vector<double> started(elements.size(), -1.0);
    double reloadedAt = -1.0;
    // The limit of 300 frames is 3 s, well above the expected 5 × 0.05 + 1.55 = 1.8 s; it ends the
    // loop if no reload comes.
    for (int frame = 0; frame < 300 && reloadedAt < 0.0; ++frame) {
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (started[i] < 0.0 && elements[i].trans->GetTransform().LocalScale().x > 0.0f)
                started[i] = engine->Time().time;
        }
        engine->Frame(kFrame);
        if (Reloaded()) reloadedAt = engine->Time().time;
    }
    for (std::size_t i = 1; i < started.size(); ++i) {
        // Starts are only noticed from frame to frame, hence the tolerance of 0.015 s. An element
        // still at -1 fails here as well.
        EXPECT_NEAR(started[i] - started[i - 1], 0.05, kFrame * 1.5) << "element " << i;
    }
    ASSERT_GT(reloadedAt, 0.0);
    EXPECT_NEAR(reloadedAt - started.back(), 1.55, kFrame * 2.5);

    // The copy the reloaded scene brought along gave way to the one that lives on.
    EXPECT_EQ(LoadingScreen::Current(), loading);
    EXPECT_EQ(engine->FindObjectsOfType<LoadingScreen>().size(), 1u);
    ScreenAfterReset* welcome = ScreenAfterReset::Instance();
    ASSERT_NE(welcome, nullptr);
    EXPECT_FALSE(welcome->isOpen);
    // Nothing here opens the after-reset screen: it has to open by itself within half a second of
    // the reload.
    Play(0.5);
    EXPECT_TRUE(welcome->isOpen);
    EXPECT_TRUE(welcome->container->ActiveSelf());
}

TEST_F(LoadingScreenTest, TheAfterResetScreenHoldsTheTutorialOffUntilItHasClosed) {
    ScreenAfterReset* welcome = ScreenAfterReset::Instance();
    TutorialManager* tutorial = TutorialManager::Instance();
    ASSERT_NE(welcome, nullptr);
    ASSERT_NE(tutorial, nullptr);
    welcome->OpenAnimation();
    EXPECT_TRUE(welcome->isOpen);
    EXPECT_FALSE(tutorial->canShowTutorial);
    Play(0.6);
    tutorial->ToggleTutorialTrigger(true);  // as another screen closing would
    // The request is refused because the after-reset screen is still open and keeps its hold on
    // the tutorial.
    EXPECT_FALSE(tutorial->canShowTutorial);

    welcome->CloseAnimation();
    Play(0.2);
    EXPECT_TRUE(welcome->isOpen) << "still taking its elements apart";
    Play(0.3);
    EXPECT_FALSE(welcome->isOpen);
    EXPECT_FALSE(tutorial->canShowTutorial);
    EXPECT_TRUE(welcome->container->ActiveSelf());
    // Closing has two stages: isOpen falls between 0.2 s and 0.5 s, but the container and the hold
    // on the tutorial last until at most 2.05 s.
    Play(1.55);
    EXPECT_FALSE(welcome->container->ActiveSelf());
    EXPECT_TRUE(tutorial->canShowTutorial);
}

TEST_F(LoadingScreenTest, AnAfterResetScreenGoneWhileOpenReleasesTheTutorialOfTheNextScene) {
    ScreenAfterReset::Instance()->OpenAnimation();
    // The scene is replaced without CloseAnimation, so the hold has to end with the screen itself.
    engine->LoadScene(0);
    TutorialManager* tutorial = TutorialManager::Instance();
    ASSERT_NE(tutorial, nullptr);
    tutorial->ToggleTutorialTrigger(false);
    // If the old hold had survived, this call would be refused as in the test above and the flag
    // would stay false.
    tutorial->ToggleTutorialTrigger(true);
    EXPECT_TRUE(tutorial->canShowTutorial);
}

}  // namespace
}  // namespace nw
