/*
 * Plays the building site from the outside: a full game session runs on a temporary data folder,
 * simulated fingers and keys act on it, and the tests read the result from the managers'
 * Instance() pointers, the player record and the sent events. A tap on the site should lay the
 * build scene over the main one, and the back key or a finished building should take it away
 * again. Frames are stepped by hand, so input takes effect only as a test advances the session.
 * The record has to be prepared before the tap, since the build scene's pieces come from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameSession.h"
#include "areas/BuildRegion.h"
#include "build_scene/BuildLoader.h"
#include "build_scene/BuildManager.h"
#include "build_scene/GridManager.h"
#include "build_scene/Pieces.h"
#include "camera_input/CameraController.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/base/ConsumableManager.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/LogCapture.h"
#include "platform/RectTransform.h"
#include "progression/UpgradesManager.h"
#include "services/AnalyticsManager.h"
#include "support/QuietSession.h"
#include "support/TempDirectory.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialStep.h"

namespace nw {
namespace {

// Waits in these tests are counted in frames of this length, so Frames(60) is one simulated second
// and Frames(30) half of one.
constexpr float kFrame = 1.0f / 60.0f;

/// The default world with the building site in view, played through the real input path.
class BuildSceneTest : public ::testing::Test {
protected:
    void SetUp() override { StartSession(); }

    // Tests call this again to restart on the same data folder, so a later session sees what an
    // earlier one saved. The assignment builds the new session before it destroys the old one; a
    // test that needs the old one gone first resets the pointer itself.
    void StartSession() {
        session = std::make_unique<GameSession>(test::QuietSession(temp.Path() / "data"));
        ASSERT_TRUE(session->Start());
        session->Play(1.0);
        // Fetched anew at each start, because the loader of the previous session goes away with
        // it.
        loader = BuildLoader::Instance();
        ASSERT_NE(loader, nullptr);
    }
    Engine& GetEngine() { return session->GetEngine(); }
    PlayerData& Record() { return DataManager::Instance()->Player_Data(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) session->Frame(kFrame);
    }
    // Projects through whichever camera is the main one at the moment of the call, which is the
    // build camera while the build scene is open. A point taken before the camera moves or the
    // scene changes is therefore stale.
    Vector2 OnScreen(Vector3 world) { return Vector2(Camera::Main(GetEngine())->WorldToScreenPoint(world)); }

    /// Centres the main camera on the site and taps it as a finger would.
    void TapSite() {
        const Vector3 site = loader->GetTransform().Position() + Vector3(0.0f, 1.0f, 0.0f);
        CameraController* camera = CameraController::Instance();
        // The callback may run in a later frame, so it holds a Ref that can be tested instead of
        // the bare pointer.
        const Ref<CameraController> handle(camera);
        camera->CenterAt(site, false, 0.0f, [handle] {
            if (handle) handle->ToggleCameraControl(true);
        });
        // One simulated second lets the centring end and its callback give control back. The touch
        // point is worked out only after that, from where the camera came to rest.
        Frames(60);
        Input& input = GetEngine().System<Input>();
        input.PressTouch(0, OnScreen(site));
        // Press and release fall in different frames, so that the press is seen as a touch of its
        // own before it ends.
        Frames(1);
        input.ReleaseTouch(0, OnScreen(site));
        Frames(2);
    }
    void PressBack() {
        GetEngine().System<Input>().PressKey(Key::Escape);
        Frames(1);
        GetEngine().System<Input>().ReleaseKey(Key::Escape);
        Frames(2);
    }
    /// Presses on `from`, moves to `to` over a few frames, rests there and lifts.
    void Drag(Vector3 from, Vector3 to) {
        Input& input = GetEngine().System<Input>();
        input.PressTouch(0, OnScreen(from));
        Frames(1);
        // The start stays fixed while the target is projected again at each step. From x 100 to x
        // 200 the finger goes to 110 in the first step and reaches exactly 200 in the tenth.
        const Vector2 start = OnScreen(from);
        for (int i = 1; i <= 10; ++i) {
            input.MoveTouch(0, start + (OnScreen(to) - start) * (static_cast<float>(i) / 10.0f));
            Frames(1);
        }
        Frames(10);  // the finger rests over the target a moment, as a player's does
        input.ReleaseTouch(0, OnScreen(to));
        // Half a second for the drop to play out before the caller looks at the pieces.
        Frames(30);
    }
    // The result is a snapshot of bare pointers. A merge or a placement takes pieces out of the
    // scene, so callers ask again after each drag instead of keeping an old list.
    std::vector<Pieces*> PiecesOfLevel(int level) {
        std::vector<Pieces*> found;
        for (const Ref<Pieces>& piece : BuildManager::Instance()->piecesInScene) {
            if (piece && piece->level == level) found.push_back(piece.Get());
        }
        return found;
    }
    // True only when all four switches are on: the camera, its controller, the upgrades interface
    // and the light. A false result does not say which one is off, so tests of the closed state
    // check them one by one.
    bool MainSceneOn() {
        const CameraController* camera = CameraController::Instance();
        const UpgradesManager* upgrades = UpgradesManager::Instance();
        return camera->cam->IsEnabled() && camera->isEnabled &&
               upgrades->globalUpgradeParent->GetGameObject().ActiveSelf() &&
               loader->sceneLight->ActiveSelf();
    }
    int EventsNamed(const std::string& name) {
        const auto& sent = AnalyticsManager::Instance()->SentEvents();
        return static_cast<int>(
            std::count_if(sent.begin(), sent.end(), [&](const AnalyticsEvent& e) { return e.name == name; }));
    }
    double Money() { return ConsumableManager::Instance()->silverCoin.value; }

    // Declared before the session so that it is destroyed after it: the folder must outlast the
    // game that writes into it.
    test::TempDirectory temp;
    std::unique_ptr<GameSession> session;
    BuildLoader* loader = nullptr;
};

TEST_F(BuildSceneTest, TheSiteOpensTheBuildSceneOverTheMainOneWhichKeepsEarningAndTheBackKeyClosesIt) {
    ASSERT_TRUE(MainSceneOn());
    // The hammer bobs between where it hangs and three units over the site.
    const Transform& hammer = *loader->hammerTrans;
    // The start values lie beyond any real height, so the first sample replaces both.
    float low = 1e9f;
    float high = -1e9f;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        low = std::min(low, hammer.Position().y);
        high = std::max(high, hammer.Position().y);
    }
    // The top is checked closely, but the low point only has to lie half a unit below it, as the
    // hanging height is not fixed here.
    EXPECT_NEAR(high, loader->GetTransform().Position().y + 3.0f, 0.05f);
    EXPECT_LT(low, high - 0.5f);

    TapSite();
    ASSERT_TRUE(loader->IsBuildSceneOpen());
    EXPECT_EQ(GetEngine().ActiveScene().Name(), "BuildScene");
    EXPECT_FALSE(CameraController::Instance()->cam->IsEnabled());
    EXPECT_FALSE(CameraController::Instance()->isEnabled);
    EXPECT_FALSE(UpgradesManager::Instance()->globalUpgradeParent->GetGameObject().ActiveSelf());
    EXPECT_FALSE(loader->sceneLight->ActiveSelf());
    ASSERT_NE(BuildManager::Instance(), nullptr);
    EXPECT_EQ(PiecesOfLevel(1).size(), 3u) << "a new game's three blocks lie in the scene";
    EXPECT_EQ(Camera::Main(GetEngine())->GetGameObject().name, "BuildCamera");
    // The event goes out under two spellings, one with a colon and one with an underscore, and
    // each must be sent exactly once per opening.
    EXPECT_EQ(EventsNamed("Interaction:EnterBuildScene"), 1);
    EXPECT_EQ(EventsNamed("Interaction_EnterBuildScene"), 1);

    // The main scene's chains keep running underneath.
    const double before = Money();
    session->Play(20.0);
    EXPECT_GT(Money(), before);

    loader->LoadBuildScene();
    Frames(1);
    const std::vector<Scene*> scenes = GetEngine().LoadedScenes();
    const auto buildScenes = std::count_if(scenes.begin(), scenes.end(),
                                           [](const Scene* scene) { return scene->Name() == "BuildScene"; });
    EXPECT_EQ(buildScenes, 1) << "a second open while open does nothing";

    PressBack();
    EXPECT_FALSE(loader->IsBuildSceneOpen());
    EXPECT_EQ(GetEngine().GetSceneByName("BuildScene"), nullptr);
    EXPECT_EQ(BuildManager::Instance(), nullptr);
    EXPECT_TRUE(MainSceneOn());
    EXPECT_EQ(GetEngine().ActiveScene().Name(), "Game")
        << "what is made from now on belongs to the main scene";
    EXPECT_EQ(EventsNamed("Interaction:ExitBuildScene"), 1);
    EXPECT_EQ(EventsNamed("Interaction_ExitBuildScene"), 1);
}

TEST_F(BuildSceneTest, TheSiteStaysShutWhileSomethingElseHasTheFinger) {
    const Vector2 middle(270.0f, 480.0f);
    // Leaves the finger down on purpose: the drag must still be going on when the loader is asked
    // to open. A move of 120 units is spread over six frames, 20 in each.
    const auto fingerDown = [this](int id, Vector2 from, Vector2 to) {
        Input& input = GetEngine().System<Input>();
        input.PressTouch(id, from);
        Frames(1);
        for (int i = 1; i <= 6; ++i) {
            input.MoveTouch(id, from + (to - from) * (static_cast<float>(i) / 6.0f));
            Frames(1);
        }
    };
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"the camera is being dragged", [&] { fingerDown(0, middle, middle + Vector2(0.0f, 120.0f)); }},
        {"the camera is being zoomed",
         [&] {
             Input& input = GetEngine().System<Input>();
             input.PressTouch(0, middle + Vector2(-40.0f, 0.0f));
             input.PressTouch(1, middle + Vector2(40.0f, 0.0f));
             Frames(1);
             // The fingers part by 30 units a frame, so the gap grows from 80 to 260, and both
             // stay down.
             for (int i = 1; i <= 6; ++i) {
                 input.MoveTouch(0, middle + Vector2(-40.0f - 15.0f * static_cast<float>(i), 0.0f));
                 input.MoveTouch(1, middle + Vector2(40.0f + 15.0f * static_cast<float>(i), 0.0f));
                 Frames(1);
             }
         }},
        {"every building is built", [&] { Record().lastBuiltIndex = 5; }},
        {"the tutorial has not reached the gains upgrade",
         [&] { GetEngine().CreateGameObject("Tutorial").AddComponent<TutorialManager>(); }},
    };
    for (const auto& [what, arrange] : cases) {
        // A new session for each case keeps a finger held down in one from blocking the next.
        StartSession();
        arrange();
        // Asking the loader directly proves that the refusal is its own; a tap might simply have
        // missed the site.
        loader->LoadBuildScene();
        Frames(1);
        EXPECT_FALSE(loader->IsBuildSceneOpen()) << what;
    }
    // A camera that is only centring does not hold the site shut.
    StartSession();
    CameraController::Instance()->CenterAtAndReturn(Vector3(0.0f, 0.0f, 10.0f), false, 0.0f, {});
    // Makes sure the camera really is centring when the loader is asked, or the last check would
    // prove nothing.
    ASSERT_TRUE(CameraController::IsCentering.Get());
    loader->LoadBuildScene();
    Frames(2);
    EXPECT_TRUE(loader->IsBuildSceneOpen());
}

TEST_F(BuildSceneTest, ASavedBuildingIndexPastTheLastSaysSoOnceAndTheSiteDoesNothing) {
    Record().lastBuiltIndex = 9;
    Record().completedTutorials = {"IntroEnd"};
    // The order matters: the record is saved, the store flushed and the session destroyed before
    // the next one reads the same folder. The log capture starts after that, so it counts only
    // what the second session says.
    DataManager::Instance()->SaveData();
    GetEngine().Store().Flush();
    session.reset();
    LogCapture log;
    StartSession();
    EXPECT_EQ(log.Count("past the last building"), 1);
    TapSite();
    EXPECT_FALSE(loader->IsBuildSceneOpen());
    EXPECT_TRUE(MainSceneOn());
}

TEST_F(BuildSceneTest, HandingTheInterfaceBackUnderTheBuildSceneWaitsForItToClose) {
    GameObject& tutorialObject = GetEngine().CreateGameObject("Tutorial");
    TutorialManager& tutorial = tutorialObject.AddComponent<TutorialManager>();
    TutorialStep& tapTheSite =
        GetEngine().CreateGameObject("Step", &tutorialObject.GetTransform()).AddComponent<TutorialStep>();
    tapTheSite.stepName = TutorialStepName::BuildScene;
    tutorial.steps = {Ref<TutorialStep>(&tapTheSite)};
    // With this entry the tutorial lets the site open; without it the loader refuses, as the test
    // of the shut site shows.
    Record().completedTutorials = {"GainsUpgrade"};
    TapSite();
    ASSERT_TRUE(loader->IsBuildSceneOpen());
    EXPECT_EQ(tutorial.CurrentStep(), nullptr) << "the step that asks for the tap moves on";

    // Asks for the main interface while the build scene covers it. Half a second later it must
    // still be off, and only closing the scene may bring it back.
    tutorial.ToggleInteraction(true);
    Frames(30);
    EXPECT_FALSE(CameraController::Instance()->isEnabled);
    EXPECT_FALSE(CameraController::Instance()->cam->IsEnabled());
    EXPECT_FALSE(UpgradesManager::Instance()->globalUpgradeParent->GetGameObject().ActiveSelf());

    PressBack();
    EXPECT_TRUE(loader->IsBuildSceneOpen()) << "the introduction is not over";
    Record().completedTutorials.push_back("IntroEnd");
    PressBack();
    EXPECT_FALSE(loader->IsBuildSceneOpen());
    EXPECT_TRUE(MainSceneOn());
}

TEST_F(BuildSceneTest, DraggingPiecesMergesThemAndPlacesThemOnTheGridAndTheSaveKeepsEveryStep) {
    TapSite();
    ASSERT_NE(BuildManager::Instance(), nullptr);
    std::vector<Pieces*> bricks = PiecesOfLevel(1);
    ASSERT_EQ(bricks.size(), 3u);

    // Two bricks dropped one on the other make a double brick where the second lay.
    const Vector3 target = bricks[1]->GetTransform().Position();
    Drag(bricks[0]->GetTransform().Position(), target);
    ASSERT_EQ(PiecesOfLevel(2).size(), 1u);
    EXPECT_EQ(PiecesOfLevel(1).size(), 1u);
    EXPECT_LT(glm::distance(PiecesOfLevel(2)[0]->GetTransform().Position(), target), 0.5f);
    // Index 0 counts the level 1 pieces. Three of them lose two to the merge, which adds one at
    // level 2: {3, 0, ...} becomes {1, 1, ...}.
    EXPECT_EQ(Record().blocksPerLevel, (std::vector<int>{1, 1, 0, 0, 0}));

    // The last brick goes onto a brick's ghost: the cell fills and pays.
    GridManager* grid = GridManager::Instance();
    ASSERT_NE(grid, nullptr);
    Pieces* cell = nullptr;
    for (const Ref<Pieces>& point : grid->gridPoints) {
        if (point->level == 1 && !point->isFilled) cell = point.Get();
    }
    ASSERT_NE(cell, nullptr);
    const double before = Money();
    Drag(PiecesOfLevel(1)[0]->GetTransform().Position(), cell->GetTransform().Position());
    EXPECT_TRUE(cell->isFilled);
    EXPECT_TRUE(PiecesOfLevel(1).empty());
    // A lower bound, because the main scene's chains go on earning during the drag.
    EXPECT_GE(Money() - before, 20.0);
    EXPECT_EQ(Record().blocksPerLevel, (std::vector<int>{0, 1, 0, 0, 0}));
    EXPECT_EQ(std::count(Record().gridFilledBlocks.begin(), Record().gridFilledBlocks.end(), true), 1);

    // Killed here: a copy of the data folder as it stands has the placement and the merge.
    Frames(2);
    const std::filesystem::path killed = temp.Path() / "killed";
    std::filesystem::create_directories(killed);
    // The database may hold its latest commits in the write-ahead log and not yet in the main
    // file, so the side files are copied too when they exist.
    for (const char* file : {"save.db", "save.db-wal", "save.db-shm"}) {
        if (std::filesystem::exists(temp.Path() / "data" / file))
            std::filesystem::copy_file(temp.Path() / "data" / file, killed / file);
    }
    // The first session is still open here, so nothing written on an orderly shutdown can have
    // helped the copy.
    GameSession second(test::QuietSession(killed));
    ASSERT_TRUE(second.Start());
    const PlayerData& restored = DataManager::Instance()->Player_Data();
    EXPECT_EQ(restored.blocksPerLevel, (std::vector<int>{0, 1, 0, 0, 0}));
    EXPECT_EQ(std::count(restored.gridFilledBlocks.begin(), restored.gridFilledBlocks.end(), true), 1);
}

TEST_F(BuildSceneTest, CompletingABuildingAdvancesTheIndexClosesTheSceneAndRaisesItInTheRegion) {
    // A tutorial still waiting in the scene cannot keep the player in once the building stands.
    TutorialManager& tutorial = GetEngine().CreateGameObject("Tutorial").AddComponent<TutorialManager>();
    Record().completedTutorials = {"GainsUpgrade"};
    // Four pieces of level 1 and two of level 2 make six, one for each cell of the grid.
    Record().blocksPerLevel = {4, 2, 0, 0, 0};
    TapSite();
    ASSERT_TRUE(loader->IsBuildSceneOpen());
    GridManager* grid = GridManager::Instance();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->gridPoints.size(), 6u);
    // Laid out in two rows, so that no piece hides another from the finger.
    const Vector3 corner =
        GetEngine().Find("BuildWorld")->GetTransform().Position() + Vector3(-1.4f, 0.2f, -1.0f);
    const std::vector<Ref<Pieces>>& pieces = BuildManager::Instance()->piecesInScene;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto at = static_cast<float>(i);
        // Even pieces lie in the front row and odd ones a unit behind. Piece 0 is at x 0, piece 1
        // at 0.56 and piece 2 at 1.12, so neighbours in one row are 1.12 apart.
        pieces[i]->GetTransform().SetPosition(corner + Vector3(0.56f * at, 0.0f, i % 2 == 0 ? 0.0f : 1.0f));
    }
    for (const Ref<Pieces>& point : grid->gridPoints) {
        // Looked up again for each cell, since the piece just placed is no longer among the loose
        // ones.
        std::vector<Pieces*> candidates = PiecesOfLevel(point->level);
        ASSERT_FALSE(candidates.empty());
        Drag(candidates.front()->GetTransform().Position(), point->GetTransform().Position());
        ASSERT_TRUE(point->isFilled) << "cell " << (&point - grid->gridPoints.data()) << " of level "
                                     << point->level;
    }
    EXPECT_TRUE(grid->Has_Completed());
    EXPECT_EQ(Record().lastBuiltIndex, 1);
    // Leaves time for the scene to close by itself; no back key is pressed in this test.
    session->Play(3.5);
    EXPECT_FALSE(loader->IsBuildSceneOpen());
    EXPECT_TRUE(MainSceneOn());
    EXPECT_TRUE(Record().gridFilledBlocks.empty());
    const BuildRegion* region = GameManager::Instance()->buildRegion.Get();
    ASSERT_NE(region, nullptr);
    // The finished building is at index 0, although the saved index has already moved on to 1.
    EXPECT_TRUE(region->buildingsArray[0]->finalObject->ActiveSelf())
        << "the shrine stands in the main scene";
    (void)tutorial;
}

}  // namespace
}  // namespace nw
