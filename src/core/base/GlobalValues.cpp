/*
 * Turns the current perks' percentages into money factors: a bonus of 25 gives 1.25, and no perks
 * at all gives 1.
 */
#include "GlobalValues.h"

#include "PerkBonuses.h"

namespace nw {

float GlobalValues::GainsBonusMultiplier() {
    const PerkBonuses* perks = PerkBonuses::Current();
    return 1.0f + (perks != nullptr ? perks->GainsBonus() : 0.0f) / 100.0f;
}

float GlobalValues::AscencionBonusMultiplier() {
    const PerkBonuses* perks = PerkBonuses::Current();
    return 1.0f + (perks != nullptr ? perks->AscencionBonus() : 0.0f) / 100.0f;
}

}  // namespace nw
