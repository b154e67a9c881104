#include "BuildSceneTypes.h"

#include "BuildLoader.h"
#include "BuildManager.h"
#include "CloseBuildButton.h"
#include "LevelGridSetupSO.h"
#include "PiecesManagerSO.h"
#include "platform/TypeRegistry.h"

namespace nw {

void RegisterBuildSceneTypes(TypeRegistry& types) {
    types.RegisterComponent<BuildManager>();
    types.RegisterComponent<BuildLoader>();
    types.RegisterComponent<CloseBuildButton>();
    types.RegisterAsset<PiecesManagerSO>();
    types.RegisterAsset<LevelGridSetupSO>();
}

}  // namespace nw
