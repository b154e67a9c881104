#pragma once

#include <filesystem>
#include <utility>

#include "GameSession.h"

namespace nw::test {

/// A session of the game's own assets that saves into `dataDirectory` and keeps the console quiet.
inline SessionOptions QuietSession(std::filesystem::path dataDirectory) {
    SessionOptions options;
    options.dataDirectory = std::move(dataDirectory);
    options.assetDirectory = std::filesystem::path(NW_SOURCE_DIR) / "assets";
    options.logToStderr = false;
    return options;
}

}  // namespace nw::test
