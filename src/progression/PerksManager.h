#pragma once

#include "core/base/Singleton.h"

namespace nw {

/// The permanent perks bought with prestige points.
class PerksManager : public Singleton<PerksManager> {
    NW_COMPONENT(PerksManager)
public:
    /// Percentage bonus on the money of ordinary facilities.
    float GainsBonus() const { return gainsBonus; }
    /// Percentage bonus on the money of the final delivery.
    float AscencionBonus() const { return ascencionBonus; }

    float gainsBonus = 0.0f;
    float ascencionBonus = 0.0f;
};

}  // namespace nw
