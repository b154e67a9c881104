#pragma once

#include "platform/Component.h"

namespace nw {

/// A button that buys the next level of an upgradable.
class UpgradeButton : public Component {
    NW_COMPONENT(UpgradeButton)
};

}  // namespace nw
