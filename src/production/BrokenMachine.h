#pragma once

#include "platform/Component.h"

namespace nw {

/// The tap-to-fix marker over a broken spot.
class BrokenMachine : public Component {
    NW_COMPONENT(BrokenMachine)
public:
    void ShowBrokenMachineButton() { shown = true; }
    void HideBrokenMachineButton() { shown = false; }
    bool IsShown() const { return shown; }

private:
    bool shown = false;
};

}  // namespace nw
