#pragma once

#include "EngineEvent.h"

namespace nw {

/// What the engine tells the game about its scenes.
struct SceneEvents {
    /// A scene has finished loading: its objects are awake and enabled, none has started yet.
    static constexpr EngineEvent<Engine, "sceneLoaded", Scene&, LoadSceneMode> sceneLoaded{};
};

}  // namespace nw
