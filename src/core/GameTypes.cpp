#include "GameTypes.h"

#include "BoostManager.h"
#include "ConsumableManager.h"
#include "DataManager.h"
#include "GameManager.h"
#include "OfflineGains.h"
#include "areas/Area.h"
#include "areas/AreaBuilder.h"
#include "areas/AreaManager.h"
#include "areas/BuildRegion.h"
#include "build_scene/BuildManager.h"
#include "build_scene/LevelGridSetupSO.h"
#include "build_scene/PiecesManagerSO.h"
#include "platform/TypeRegistry.h"
#include "production/Facility.h"
#include "progression/GlobalUpgrade.h"
#include "progression/MissionManager.h"
#include "services/AnalyticsManager.h"
#include "services/AppReview.h"
#include "ui/CanvasManager.h"

namespace nw {

void RegisterGameTypes(TypeRegistry& types) {
    types.RegisterComponent<ConsumableManager>();
    types.RegisterComponent<DataManager>();
    types.RegisterComponent<GameManager>();
    types.RegisterComponent<BoostManager>();
    types.RegisterComponent<OfflineGains>();
    types.RegisterComponent<Area>();
    types.RegisterComponent<AreaManager>();
    types.RegisterComponent<AreaBuilder>();
    types.RegisterComponent<BuildRegion>();
    types.RegisterComponent<Facility>();
    types.RegisterComponent<GlobalUpgrade>();
    types.RegisterComponent<MissionManager>();
    types.RegisterComponent<BuildManager>();
    types.RegisterComponent<CanvasManager>();
    types.RegisterComponent<AnalyticsManager>();
    types.RegisterComponent<AppReview>();

    types.RegisterAsset<PiecesManagerSO>();
    types.RegisterAsset<LevelGridSetupSO>();
}

}  // namespace nw
