#pragma once

#include "platform/Component.h"

namespace nw {

/// Anything that is improved by buying levels.
class Upgradable : public Component {
public:
    int CurrentLevel() const { return currentLevel; }
    /// Sets the level and re-applies the upgrade.
    virtual void Load(int level) {
        currentLevel = level;
        Setup();
    }
    virtual void Setup() {}

protected:
    int currentLevel = 0;
};

}  // namespace nw
