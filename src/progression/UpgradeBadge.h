#pragma once

#include "platform/Component.h"

namespace nw {

/// The small mark over a facility that says an upgrade there can be bought now. Its facility's screen
/// shows and hides it (its whole object) when the upgrade buttons refresh.
class UpgradeBadge : public Component {
    NW_COMPONENT(UpgradeBadge)
public:
    void Show(bool shown);
    bool IsShown() const;
};

}  // namespace nw
