/*
 * Turns each pulse into a fading flash and, while a controller is held, a rumble. Pulse stores
 * only the start tick and strength, from which FlashAlpha works out the opacity on demand.
 */
#include "SdlHaptics.h"

namespace nw {

namespace {
constexpr Uint64 kFlashMs = 120;
}  // namespace

void SdlHaptics::Pulse(HapticType type) {
    Haptics::Pulse(type);
    const bool success = type == HapticType::Success;
    flashStart_ = SDL_GetTicks64();
    flashStrength_ = success ? 0.10f : 0.06f;
    if (controller_) {
        SDL_GameControllerRumble(controller_.get(), success ? 0x3000 : 0x2000, success ? 0x6000 : 0x4000,
                                 success ? 90 : 50);
    }
}

float SdlHaptics::FlashAlpha(Uint64 nowMs) const {
    // Testing nowMs against the start first keeps the unsigned subtraction from wrapping. A
    // success pulse gives 0.10 at 0 ms, 0.05 at 60 ms and 0 from 120 ms.
    if (flashStrength_ <= 0.0f || nowMs < flashStart_ || nowMs - flashStart_ >= kFlashMs) return 0.0f;
    return flashStrength_ * (1.0f - static_cast<float>(nowMs - flashStart_) / static_cast<float>(kFlashMs));
}

void SdlHaptics::OpenController() {
    if (controller_) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        controller_.reset(SDL_GameControllerOpen(i));
        if (controller_) return;
    }
}

void SdlHaptics::ControllerRemoved(SDL_JoystickID id) {
    if (controller_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_.get())) == id) {
        controller_.reset();
        OpenController();
    }
}

}  // namespace nw
