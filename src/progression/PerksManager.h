#pragma once

#include "core/base/PerkBonuses.h"
#include "core/base/Singleton.h"

namespace nw {

/// The permanent perks bought with prestige points.
class PerksManager : public Singleton<PerksManager>, public PerkBonuses {
    NW_COMPONENT(PerksManager)
public:
    /// Percentage bonus on the money of ordinary facilities.
    float GainsBonus() const override { return gainsBonus; }
    float TapBoost() const override { return tapBoost; }
    /// Percentage bonus on the money of the final delivery.
    float AscencionBonus() const override { return ascencionBonus; }

    /// Opens the perk screen.
    void Show() {}
    void Hide() {}
    /// Rewrites the prestige texts and the ascend control.
    void UpdateUI() {}
    void CheckButtonsForTutorial() {}

    float tapBoost = 0.0f;
    float gainsBonus = 0.0f;
    float ascencionBonus = 0.0f;
};

}  // namespace nw
