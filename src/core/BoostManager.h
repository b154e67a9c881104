#pragma once

#include "PlayerData.h"
#include "Singleton.h"

namespace nw {

/// Runs the flying boosts; the running one is saved with the game.
class BoostManager : public Singleton<BoostManager> {
    NW_COMPONENT(BoostManager)
public:
    FlyingBoostData activeBoost;
};

}  // namespace nw
