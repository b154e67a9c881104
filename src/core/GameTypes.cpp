/*
 * Fills one type registry with what the game can load by name. The platform, render and UI types
 * go in first, then each layer adds its own through a single function, and the components that sit
 * above those layers are registered directly at the end. No state is kept here; everything ends up
 * in the registry passed in.
 */
#include "GameTypes.h"

#include "ApplicationSetup.h"
#include "BoostManager.h"
#include "BoostSpawnPoint.h"
#include "DataManager.h"
#include "FlyingBoost.h"
#include "GameManager.h"
#include "LevelLoader.h"
#include "OfflineGains.h"
#include "PrestigeSystem.h"
#include "Temple.h"
#include "areas/AreaTypes.h"
#include "build_scene/BuildSceneTypes.h"
#include "camera_input/CameraInputTypes.h"
#include "core/base/BaseTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/RenderTypes.h"
#include "platform/TypeRegistry.h"
#include "platform/UiTypes.h"
#include "production/ProductionTypes.h"
#include "progression/ProgressionTypes.h"
#include "services/ServiceTypes.h"
#include "tutorial/TutorialTypes.h"
#include "ui/UiShellTypes.h"

namespace nw {

void RegisterGameTypes(TypeRegistry& types) {
    RegisterPlatformTypes(types);
    RegisterRenderTypes(types);
    RegisterUiTypes(types);
    // Each layer registers its own, bottom to top.
    RegisterBaseTypes(types);
    RegisterServiceTypes(types);
    RegisterUiShellTypes(types);
    RegisterCameraInputTypes(types);
    RegisterTutorialTypes(types);
    RegisterProgressionTypes(types);
    RegisterProductionTypes(types);
    RegisterAreaTypes(types);
    RegisterBuildSceneTypes(types);

    // These ten have no registration function of their own, so another component of this kind
    // needs its own line here before a scene file can name it.
    types.RegisterComponent<DataManager>();
    types.RegisterComponent<GameManager>();
    types.RegisterComponent<BoostManager>();
    types.RegisterComponent<BoostSpawnPoint>();
    types.RegisterComponent<FlyingBoost>();
    types.RegisterComponent<OfflineGains>();
    types.RegisterComponent<PrestigeSystem>();
    types.RegisterComponent<Temple>();
    types.RegisterComponent<ApplicationSetup>();
    types.RegisterComponent<LevelLoader>();
}

}  // namespace nw
