#include <fmt/format.h>

#include "SdlHandles.h"
#include "platform/Debug.h"

namespace nw {

SdlRuntime::SdlRuntime(Uint32 subsystems) {
    if (SDL_Init(subsystems) != 0) {
        Debug::LogError(fmt::format("SDL could not start: {}", SDL_GetError()));
        return;
    }
    if (TTF_Init() != 0) {
        // Text is then missing from the picture, but the game still shows and plays.
        Debug::LogError(fmt::format("SDL_ttf could not start: {}", TTF_GetError()));
    } else {
        ttf_ = true;
    }
    ok_ = true;
}

SdlRuntime::~SdlRuntime() {
    if (ttf_) TTF_Quit();
    if (ok_) SDL_Quit();
}

}  // namespace nw
