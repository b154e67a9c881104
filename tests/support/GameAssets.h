#pragma once

#include <filesystem>

#include "platform/Engine.h"

namespace nw::test {

/// Engine options that read the game's own assets.
inline Engine::Options WithGameAssets() {
    Engine::Options options;
    options.assetDirectory = std::filesystem::path(NW_SOURCE_DIR) / "assets";
    return options;
}

}  // namespace nw::test
