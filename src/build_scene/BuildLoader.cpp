/*
 * Opens the build scene additively over the main scene and closes it again, handing view, camera
 * control and light back and forth. A tap leads to LoadBuildScene, which runs a row of checks
 * before it switches the main scene off and starts the load. Both ways out, CloseBuildScene and
 * CloseAfterBuilding, end in Close, which reverses that. The opening and closing operations are
 * shared state: IsBuildSceneOpen reads them to answer for work still in progress.
 */
#include "BuildLoader.h"

#include <fmt/format.h>

#include "BuildTutorial.h"
#include "GridManager.h"
#include "camera_input/CameraController.h"
#include "camera_input/UIChecker.h"
#include "core/base/SavedGame.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/SceneEvents.h"
#include "platform/Tweens.h"
#include "progression/UpgradesManager.h"
#include "services/AnalyticsManager.h"
#include "tutorial/TutorialManager.h"

namespace nw {

namespace {

void SendInteraction(const char* designName, const char* progressionName) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->FireDesignAnalyticsEvent(designName, 1.0f);
    }
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->FireProgressionAnalyticsEvent(ProgressionStatus::Complete, progressionName, "", -1);
    }
}

/// The main scene's view, camera control, global-upgrade panel and light, all on or all off.
void SwitchMainScene(bool on, GameObject* light) {
    if (CameraController* camera = CameraController::Instance()) {
        camera->ToggleCameraComponent(on);
        camera->isEnabled = on;
    }
    if (UpgradesManager* upgrades = UpgradesManager::Instance()) upgrades->ToggleGlobalUpgrades(on);
    if (light != nullptr) light->SetActive(on);
}

}  // namespace

void BuildLoader::VisitFields(FieldVisitor& v) {
    v("sceneLight", sceneLight);
    v("hammerTrans", hammerTrans);
}

bool BuildLoader::IsBuildSceneOpen() const {
    // A load asked for this frame counts as open and an unload asked for as closed, so two taps or two
    // back presses before the frame ends do the work once.
    if (opening && !opening->isDone) return true;
    if (closing && !closing->isDone) return false;
    return GetEngine().GetSceneByName(kSceneName) != nullptr;
}

void BuildLoader::LoadBuildScene() {
    const SavedGame* save = SavedGame::Current();
    if (save == nullptr || !save->HaveAvailableGrid()) return;
    if (!TutorialManager::IsStepCompleted(TutorialStepName::GainsUpgrade)) return;
    if (IsBuildSceneOpen()) return;
    // A tap that lands on the interface, or one that belongs to a camera move or zoom, must not
    // open the scene.
    if (UIChecker::IsOverUI()) return;
    if (CameraController::IsMoving.Get() || CameraController::IsZooming.Get()) return;

    SwitchMainScene(false, sceneLight.Get());
    opening = GetEngine().LoadSceneAsync(kSceneName, LoadSceneMode::Additive);
    // If an older unload were kept here unfinished, IsBuildSceneOpen would report closed as soon
    // as the new load was done.
    closing.reset();
    if (TutorialManager* tutorial = TutorialManager::Instance()) {
        TutorialStep* step = tutorial->CurrentStep();
        if (step != nullptr && step->stepName == TutorialStepName::BuildScene) step->ChangeStep();
    }
    SendInteraction("Interaction:EnterBuildScene", "Interaction_EnterBuildScene");
}

// The player's own way out, refused until the introduction has ended; CloseAfterBuilding does not
// have this condition.
void BuildLoader::CloseBuildScene() {
    if (!TutorialManager::IsStepCompleted(TutorialStepName::IntroEnd)) return;
    Close();
}

void BuildLoader::CloseAfterBuilding() {
    if (TutorialStep* step = BuildTutorial::RunningStep()) {
        const auto name = static_cast<int>(step->stepName);
        // The comparison relies on the order of TutorialStepName: steps from BuildScene to
        // IntroEnd, both included, are moved on, and others are left as they are.
        if (name >= static_cast<int>(TutorialStepName::BuildScene) &&
            name <= static_cast<int>(TutorialStepName::IntroEnd)) {
            step->ChangeStep();
        }
    }
    Close();
}

void BuildLoader::Close() {
    if (!IsBuildSceneOpen()) return;

    SwitchMainScene(true, sceneLight.Get());
    closing = GetEngine().UnloadSceneAsync(kSceneName);
    // A load that is still pending would make IsBuildSceneOpen answer true, and a second close
    // would then repeat the unload and its analytics.
    opening.reset();
    if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->ResumeInteraction();
    SendInteraction("Interaction:ExitBuildScene", "Interaction_ExitBuildScene");
}

void BuildLoader::Start() {
    if (const SavedGame* save = SavedGame::Current()) {
        const int built = save->Player_Data().lastBuiltIndex;
        const int count = save->BuildingCount();
        // Only reported, not corrected: an index equal to the count is accepted without a warning,
        // and one beyond it logs the message.
        if (built > count) {
            Debug::LogWarning(fmt::format(
                "Saved building index {} is past the last building ({}): every building stands complete.",
                built, count));
        }
    }
    Transform* hammer = hammerTrans.Get();
    if (hammer == nullptr) return;
    // The marker travels between its starting height and 3 units above this object, 0.8 seconds
    // each way, without end.
    const float top = GetTransform().Position().y + 3.0f;
    hammerTween = GetEngine()
                      .System<Tweens>()
                      .DOMoveY(*hammer, top, 0.8f)
                      .SetEase(Ease::InSine)
                      .SetLoops(-1, LoopType::Yoyo)
                      .SetLink(*this);
}

// Paired with OnDisable, so a disabled loader neither changes the active scene nor reacts to a
// revealed building.
void BuildLoader::OnEnable() {
    sceneLoaded = SceneEvents::sceneLoaded.Subscribe(
        *this, [this](Scene& scene, LoadSceneMode) { OnSceneLoaded(scene); });
    buildingRevealed = GridManager::OnBuildingRevealed.Subscribe(*this, [this] { CloseAfterBuilding(); });
}

void BuildLoader::OnDisable() {
    sceneLoaded.Reset();
    buildingRevealed.Reset();
}

void BuildLoader::OnSceneLoaded(Scene& scene) {
    GetEngine().SetActiveScene(scene);
}

}  // namespace nw
