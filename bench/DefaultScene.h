#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>

#include "core/GameTypes.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"

namespace nw {

/// The program's choice: NILEWORK_ASSETS, else this checkout's assets.
inline std::filesystem::path BenchAssetDirectory() {
    if (const char* env = std::getenv("NILEWORK_ASSETS"); env != nullptr && *env != '\0') return env;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

/// The default scene in a new engine over `store` (a memory store when null); null when it does not load.
inline std::unique_ptr<Engine> LoadDefaultScene(std::unique_ptr<KeyValueStore> store = nullptr) {
    Engine::Options options;
    options.assetDirectory = BenchAssetDirectory();
    options.store = std::move(store);
    auto engine = std::make_unique<Engine>(std::move(options));
    RegisterGameTypes(engine->Types());
    engine->SetBuildScenes({"Game", "BuildScene"});
    if (!engine->LoadScene(0)) return nullptr;
    return engine;
}

}  // namespace nw
