#pragma once

#include "core/base/Singleton.h"

namespace nw {

/// Ascension: turns the run's earnings into prestige points.
class PrestigeSystem : public Singleton<PrestigeSystem> {
    NW_COMPONENT(PrestigeSystem)
public:
    /// Adds to the run's earned money in the saved record.
    void AddMoney(double amount);
};

}  // namespace nw
