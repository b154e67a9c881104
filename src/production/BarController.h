#pragma once

#include "platform/Component.h"

namespace nw {

/// The level bar of an upgrade button.
class BarController : public Component {
    NW_COMPONENT(BarController)
public:
    void LightBarSlices(float level, bool max) {
        litLevel = level;
        atMax = max;
    }
    void SetBarLevel(int level) { barLevel = level; }

    float litLevel = 0.0f;
    bool atMax = false;
    int barLevel = 0;
};

}  // namespace nw
