#pragma once

#include <vector>

#include "TutorialStep.h"
#include "core/base/Singleton.h"
#include "platform/EngineValue.h"
#include "platform/Ref.h"

namespace nw {

class ScreenAfterReset;

/// Runs the tutorial steps in order.
class TutorialManager : public Singleton<TutorialManager> {
    NW_COMPONENT(TutorialManager)
public:
    std::vector<Ref<TutorialStep>> steps;
    /// Taps through the interface are blocked while a sub-step says so.
    bool preventClickThroughUI = false;
    /// The tutorial may begin; off while a screen such as the offer of the time away holds the player.
    bool canShowTutorial = true;

    bool IsDuringTutorial() const { return CurrentStep() != nullptr; }
    /// The step being played, or null when none is.
    TutorialStep* CurrentStep() const {
        return currentIndex < steps.size() ? steps[currentIndex].Get() : nullptr;
    }
    void AdvanceStep() { ++currentIndex; }
    /// The welcome screen of a new run is up: no screen may let the tutorial in until it closes.
    static constexpr EngineValue<ScreenAfterReset, "isOpen", bool> afterResetScreenOpen{};
    void ToggleTutorialTrigger(bool isActive) {
        if (isActive && afterResetScreenOpen.Get()) return;
        canShowTutorial = isActive;
    }
    /// Hands the main interface back to the player; `false` does nothing. While another scene covers
    /// the main one, the camera control and the panel wait for it to close (ResumeInteraction).
    void ToggleInteraction(bool isActive);
    /// The covering scene has closed: a hand-back that waited for it happens now.
    void ResumeInteraction();
    /// Whether `step` is done for the purpose of a gate: a scene without a tutorial has none to wait
    /// for, otherwise the saved list of completed steps says.
    static bool IsStepCompleted(TutorialStepName step);

    void VisitFields(FieldVisitor& v) override { v("steps", steps); }

private:
    void RestoreNow();

    std::size_t currentIndex = 0;
    bool interactionWaiting = false;
};

}  // namespace nw
