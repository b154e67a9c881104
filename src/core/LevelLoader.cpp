/*
 * Picks the scene to run at wake-up and serves later requests by index, by name or for the next in
 * order, keeping currentLevel in step.
 */
#include "LevelLoader.h"

#include <limits>

#include "platform/Engine.h"
#include "platform/FieldVisitor.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/Scene.h"

namespace nw {

void LevelLoader::VisitFields(FieldVisitor& v) {
    v("currentLevel", currentLevel);
    v("savedLevelKey", savedLevelKey);
}

void LevelLoader::Awake() {
    Engine& engine = GetEngine();
    engine.DontDestroyOnLoad(GetGameObject());
    // The smallest int stands for a missing key, so a stored 0 still counts as saved; without a
    // saved value the field's own is loaded.
    constexpr int kNone = std::numeric_limits<int>::min();
    const int saved = engine.Store().GetInt(savedLevelKey, kNone);
    if (saved != kNone) currentLevel = saved;
    LoadLevelByInt(currentLevel);
}

void LevelLoader::LoadLevelByInt(int index) {
    currentLevel = index;
    // Loading replaces the scene this may be waking in, so it waits for the end of the frame.
    GetEngine().LoadSceneAsync(index);
}

void LevelLoader::LoadLevelByName(const std::string& name) {
    const Scene* scene = GetEngine().GetSceneByName(name);
    // A name that finds no scene records -1, yet its load is still requested.
    currentLevel = scene != nullptr ? scene->BuildIndex() : -1;
    GetEngine().LoadSceneAsync(name);
}

void LevelLoader::LoadNextLevel() {
    LoadLevelByInt(currentLevel + 1);
}

}  // namespace nw
