#pragma once

#include "platform/Component.h"

namespace nw {

/// A floating gain label.
class FeedbackText : public Component {
    NW_COMPONENT(FeedbackText)
public:
    void SetFeedbackText(float value) {
        lastValue = value;
        ++shown;
    }
    float lastValue = 0.0f;
    int shown = 0;
};

}  // namespace nw
