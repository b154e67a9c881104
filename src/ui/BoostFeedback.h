#pragma once

#include "core/base/Singleton.h"
#include "platform/Ref.h"

namespace nw {

class TextLabel;

/// The remaining time of the running boost, kept up by the boost manager.
class BoostFeedback : public Singleton<BoostFeedback> {
    NW_COMPONENT(BoostFeedback)
public:
    void Show(double seconds);
    void Hide();

    void VisitFields(FieldVisitor& v) override;

private:
    Ref<TextLabel> durationTxt;
};

}  // namespace nw
