/*
 * Finds the first listed upgrade that carries a type and reads its value, remembering that entry;
 * a type no entry carries reads as 1.
 */
#include "GlobalUpgrade.h"

namespace nw {

Upgradable* GlobalUpgrade::GetUpgradable(UpgradeType type) const {
    for (const Ref<Upgradable>& entry : globalUpgradesArray) {
        if (entry && entry->Carries(type)) return entry.Get();
    }
    return nullptr;
}

float GlobalUpgrade::GetUpgradableValue(UpgradeType type) {
    Upgradable* found = GetUpgradable(type);
    if (found == nullptr) return 1.0f;
    upgradable = Ref<Upgradable>(found);
    return found->GetUpgradeValue(type);
}

}  // namespace nw
