/*
 * Makes the build scene's components and its configuration assets known to the type registry.
 * Components and assets go through separate calls, so a new type of this scene has to be added
 * here under the call that matches its base class.
 */
#include "BuildSceneTypes.h"

#include "BuildLoader.h"
#include "BuildManager.h"
#include "CloseBuildButton.h"
#include "Dragger.h"
#include "DropResource.h"
#include "GridManager.h"
#include "LevelGridSetupSO.h"
#include "Pieces.h"
#include "PiecesManagerSO.h"
#include "RandomSpawn.h"
#include "platform/TypeRegistry.h"

namespace nw {

void RegisterBuildSceneTypes(TypeRegistry& types) {
    types.RegisterComponent<BuildManager>();
    types.RegisterComponent<BuildLoader>();
    types.RegisterComponent<CloseBuildButton>();
    types.RegisterComponent<Pieces>();
    types.RegisterComponent<GridManager>();
    types.RegisterComponent<Dragger>();
    types.RegisterComponent<RandomSpawn>();
    types.RegisterComponent<DropResource>();
    types.RegisterAsset<PiecesManagerSO>();
    types.RegisterAsset<LevelGridSetupSO>();
}

}  // namespace nw
