#pragma once

#include <vector>

#include "Upgradable.h"
#include "core/base/Singleton.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

/// The global upgrades, in the order their buttons are built and their levels saved.
class GlobalUpgrade : public Singleton<GlobalUpgrade> {
    NW_COMPONENT(GlobalUpgrade)
public:
    std::vector<Ref<Upgradable>> globalUpgradesArray;

    /// The first global upgrade whose line carries the type, or null.
    Upgradable* GetUpgradable(UpgradeType type) const;
    /// That upgrade's value of the type; 1 when none carries it.
    float GetUpgradableValue(UpgradeType type);

    void VisitFields(FieldVisitor& v) override {
        v("globalUpgradesArray", globalUpgradesArray, {.maxLength = 256});
    }

private:
    Ref<Upgradable> upgradable;
};

}  // namespace nw
