#pragma once

#include "core/base/PlayerData.h"
#include "core/base/Singleton.h"

namespace nw {

/// Runs the flying boosts; the running one is saved with the game.
class BoostManager : public Singleton<BoostManager> {
    NW_COMPONENT(BoostManager)
public:
    /// The earnings factor of the running boost; 1 when none runs.
    float multiplier = 1.0f;
    FlyingBoostData activeBoost;
};

}  // namespace nw
