#include "GlobalUpgrade.h"

namespace nw {

Upgradable* GlobalUpgrade::GetUpgradable(UpgradeType type) const {
    for (const Ref<Upgradable>& entry : globalUpgradesArray) {
        if (Upgradable* upgrade = entry.Get(); upgrade != nullptr && upgrade->Carries(type)) return upgrade;
    }
    return nullptr;
}

float GlobalUpgrade::GetUpgradableValue(UpgradeType type) {
    Upgradable* found = GetUpgradable(type);
    if (found == nullptr) return 1.0f;
    // Re-making the handle on every read costs two atomic operations.
    if (upgradable.Get() != found) upgradable = Ref<Upgradable>(found);
    return found->GetUpgradeValue(type);
}

}  // namespace nw
