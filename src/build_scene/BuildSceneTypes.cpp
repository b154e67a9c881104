#include "BuildSceneTypes.h"

#include "BuildManager.h"
#include "LevelGridSetupSO.h"
#include "PiecesManagerSO.h"
#include "platform/TypeRegistry.h"

namespace nw {

void RegisterBuildSceneTypes(TypeRegistry& types) {
    types.RegisterComponent<BuildManager>();
    types.RegisterAsset<PiecesManagerSO>();
    types.RegisterAsset<LevelGridSetupSO>();
}

}  // namespace nw
