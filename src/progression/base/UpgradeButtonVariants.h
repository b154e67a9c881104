#pragma once

#include "UpgradeButton.h"

namespace nw {

/// An upgrade button whose value text is the money rate of each Quantitative improvement.
class Mafia_UpgradeButton : public UpgradeButton {
    NW_COMPONENT(Mafia_UpgradeButton)
public:
    void UpdateValueTxt() override;
};

/// An upgrade button whose value text is each Capacity improvement, named by its type.
class Storage_UpgradeButton : public UpgradeButton {
    NW_COMPONENT(Storage_UpgradeButton)
public:
    void UpdateValueTxt() override;
};

}  // namespace nw
