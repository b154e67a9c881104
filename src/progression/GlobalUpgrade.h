#pragma once

#include <vector>

#include "Upgradable.h"
#include "core/Singleton.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

/// The list of global upgrades, in the order their buttons are built and their levels saved.
class GlobalUpgrade : public Singleton<GlobalUpgrade> {
    NW_COMPONENT(GlobalUpgrade)
public:
    std::vector<Ref<Upgradable>> globalUpgradesArray;

    void VisitFields(FieldVisitor& v) override { v("globalUpgradesArray", globalUpgradesArray); }
};

}  // namespace nw
