/*
 * Gives the main interface back to the player and tells gates whether a step is done. A hand-back
 * under a covering scene is only noted in interactionWaiting, and ResumeInteraction completes it
 * later through RestoreNow.
 */
#include "TutorialManager.h"

#include <algorithm>

#include "MainInterface.h"
#include "camera_input/CameraController.h"
#include "core/base/SavedGame.h"
#include "platform/EnumNames.h"

namespace nw {

void TutorialManager::ToggleInteraction(bool isActive) {
    if (!isActive) return;
    if (MainInterface::IsCovered()) {
        // The main camera and panel stay off under the build scene; only the lock on upgrades lifts.
        MainInterface::UnlockUpgrades();
        interactionWaiting = true;
        return;
    }
    RestoreNow();
}

void TutorialManager::ResumeInteraction() {
    if (!interactionWaiting) return;
    RestoreNow();
}

void TutorialManager::RestoreNow() {
    // Cleared on a direct hand-back too, so one still waiting is not carried out a second time.
    interactionWaiting = false;
    MainInterface::RestoreUpgradePanel();
    if (CameraController* camera = CameraController::Instance()) camera->isEnabled = true;
}

bool TutorialManager::IsStepCompleted(TutorialStepName step) {
    if (Instance() == nullptr) return true;
    const SavedGame* save = SavedGame::Current();
    // With a tutorial in the scene but no save to ask, the step counts as not done.
    if (save == nullptr) return false;
    const auto& done = save->Player_Data().completedTutorials;
    return std::find(done.begin(), done.end(), std::string(EnumName(step))) != done.end();
}

}  // namespace nw
