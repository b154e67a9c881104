#pragma once

#include "core/base/Singleton.h"

namespace nw {

/// The build scene's manager; exists only while the build scene is open.
class BuildManager : public Singleton<BuildManager> {
    NW_COMPONENT(BuildManager)
public:
    /// Creates one stored level-1 piece in the scene.
    virtual void SpawnBasePiece() { ++spawnedBasePieces; }
    int SpawnedBasePieces() const { return spawnedBasePieces; }

private:
    int spawnedBasePieces = 0;
};

}  // namespace nw
