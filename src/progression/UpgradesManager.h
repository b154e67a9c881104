#pragma once

#include "base/UpgradeScreens.h"
#include "core/base/Singleton.h"

namespace nw {

/// Builds and refreshes the upgrade buttons.
class UpgradesManager : public Singleton<UpgradesManager>, public UpgradeScreens {
    NW_COMPONENT(UpgradesManager)
public:
    bool isFocusing = false;

    void UpdateAllUpgradeButtons() override { ++buttonRefreshes; }
    int ButtonRefreshes() const { return buttonRefreshes; }

private:
    int buttonRefreshes = 0;
};

}  // namespace nw
