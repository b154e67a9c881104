#pragma once

#include <SDL.h>

#include "SdlHandles.h"
#include "platform/Haptics.h"

namespace nw {

/// Haptics on a desktop: a short, faint flash of the view (the front end draws it) and a rumble of a
/// connected game controller.
class SdlHaptics final : public Haptics {
public:
    void Pulse(HapticType type) override;

    /// The flash's opacity at `nowMs` (SDL ticks), 0 once it has faded.
    float FlashAlpha(Uint64 nowMs) const;
    /// Opens the first game controller, if there is one and none is open.
    void OpenController();
    /// Forgets the controller when it was unplugged.
    void ControllerRemoved(SDL_JoystickID id);

private:
    Uint64 flashStart_ = 0;
    float flashStrength_ = 0.0f;
    ControllerHandle controller_;
};

}  // namespace nw
