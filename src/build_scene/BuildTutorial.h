#pragma once

#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialStep.h"
#include "tutorial/TutorialStepName.h"

namespace nw {

/// The tutorial as the build scene sees it: a scene without a tutorial manager runs no step.
namespace BuildTutorial {

inline TutorialStep* RunningStep() {
    const TutorialManager* manager = TutorialManager::Instance();
    return manager != nullptr ? manager->CurrentStep() : nullptr;
}

/// The running step when it has that name; null otherwise.
inline TutorialStep* RunningStepNamed(TutorialStepName name) {
    TutorialStep* step = RunningStep();
    return step != nullptr && step->stepName == name ? step : nullptr;
}

}  // namespace BuildTutorial
}  // namespace nw
