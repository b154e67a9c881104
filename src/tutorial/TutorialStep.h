#pragma once

#include "TutorialStepName.h"
#include "platform/Component.h"
#include "platform/FieldVisitor.h"

namespace nw {

/// One step of the tutorial.
class TutorialStep : public Component {
    NW_COMPONENT(TutorialStep)
public:
    TutorialStepName stepName = TutorialStepName::None;

    /// Moves the tutorial on past this step.
    virtual void ChangeStep();

    void VisitFields(FieldVisitor& v) override { v("stepName", stepName); }
};

}  // namespace nw
