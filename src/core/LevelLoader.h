#pragma once

#include <string>

#include "core/base/Singleton.h"

namespace nw {

/// Loads scenes by build index or name and, when it wakes, the scene saved under "Current_Level"
/// (scene 1 without one). It survives the loads it makes. The shipped game opens its main scene
/// directly and has no loader in it.
class LevelLoader : public Singleton<LevelLoader> {
    NW_COMPONENT(LevelLoader)
public:
    /// The build index of the current scene.
    int currentLevel = 1;
    std::string savedLevelKey = "Current_Level";

    void LoadLevelByInt(int index);
    void LoadLevelByName(const std::string& name);
    void LoadNextLevel();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
};

}  // namespace nw
