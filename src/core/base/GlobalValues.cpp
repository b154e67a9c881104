#include "GlobalValues.h"

#include "progression/PerksManager.h"

namespace nw {

float GlobalValues::GainsBonusMultiplier() {
    const PerksManager* perks = PerksManager::Instance();
    return 1.0f + (perks != nullptr ? perks->GainsBonus() : 0.0f) / 100.0f;
}

float GlobalValues::AscencionBonusMultiplier() {
    const PerksManager* perks = PerksManager::Instance();
    return 1.0f + (perks != nullptr ? perks->AscencionBonus() : 0.0f) / 100.0f;
}

}  // namespace nw
