/*
 * Advances the tutorial only when the calling step is the current one; otherwise the order stays
 * untouched.
 */
#include "TutorialStep.h"

#include "TutorialManager.h"

namespace nw {

void TutorialStep::ChangeStep() {
    if (TutorialManager* manager = TutorialManager::Instance();
        manager != nullptr && manager->CurrentStep() == this) {
        manager->AdvanceStep();
    }
}

}  // namespace nw
