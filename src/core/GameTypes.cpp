#include "GameTypes.h"

#include "BoostManager.h"
#include "ConfigTypes.h"
#include "core/base/ConsumableManager.h"
#include "DataManager.h"
#include "GameManager.h"
#include "core/base/Library.h"
#include "OfflineGains.h"
#include "PrestigeSystem.h"
#include "areas/Area.h"
#include "areas/AreaBuilder.h"
#include "areas/AreaManager.h"
#include "areas/BuyAreaButton.h"
#include "areas/BuildRegion.h"
#include "build_scene/BuildManager.h"
#include "build_scene/LevelGridSetupSO.h"
#include "build_scene/PiecesManagerSO.h"
#include "camera_input/CameraController.h"
#include "camera_input/FacilityCollider.h"
#include "platform/PlatformTypes.h"
#include "platform/RenderTypes.h"
#include "platform/TypeRegistry.h"
#include "platform/UiTypes.h"
#include "production/CharacterVisualSO.h"
#include "production/ProductionTypes.h"
#include "progression/AddNewSpotButton.h"
#include "progression/FacilityUpgrades_Screen.h"
#include "ui/FeedbackText.h"
#include "progression/GlobalUpgrade.h"
#include "progression/HireWorkerUpgradable.h"
#include "progression/MissionManager.h"
#include "progression/PerksManager.h"
#include "progression/Upgradable.h"
#include "progression/UpgradeButton.h"
#include "progression/UpgradesManager.h"
#include "services/AnalyticsManager.h"
#include "services/AppReview.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialStep.h"
#include "ui/CanvasManager.h"

namespace nw {

void RegisterGameTypes(TypeRegistry& types) {
    RegisterPlatformTypes(types);
    RegisterRenderTypes(types);
    RegisterUiTypes(types);
    types.RegisterComponent<ConsumableManager>();
    types.RegisterComponent<DataManager>();
    types.RegisterComponent<GameManager>();
    types.RegisterComponent<BoostManager>();
    types.RegisterComponent<OfflineGains>();
    types.RegisterComponent<Area>();
    types.RegisterComponent<AreaManager>();
    types.RegisterComponent<AreaBuilder>();
    types.RegisterComponent<BuildRegion>();
    types.RegisterComponent<GlobalUpgrade>();
    types.RegisterComponent<MissionManager>();
    types.RegisterComponent<BuildManager>();
    types.RegisterComponent<CanvasManager>();
    types.RegisterComponent<AnalyticsManager>();
    types.RegisterComponent<AppReview>();
    types.RegisterComponent<Library>();
    types.RegisterComponent<PrestigeSystem>();
    types.RegisterComponent<BuyAreaButton>();
    types.RegisterComponent<CameraController>();
    types.RegisterComponent<FacilityCollider>();
    types.RegisterComponent<Upgradable>();
    types.RegisterComponent<HireWorkerUpgradable>();
    types.RegisterComponent<PerksManager>();
    types.RegisterComponent<UpgradeButton>();
    types.RegisterComponent<UpgradesManager>();
    types.RegisterComponent<TutorialManager>();
    types.RegisterComponent<TutorialStep>();

    types.RegisterComponent<FacilityUpgrades_Screen>();
    types.RegisterComponent<AddNewSpotButton>();
    types.RegisterComponent<FeedbackText>();
    RegisterProductionTypes(types);

    types.RegisterAsset<PiecesManagerSO>();
    types.RegisterAsset<LevelGridSetupSO>();
    types.RegisterAsset<CharacterVisualSO>();
    RegisterConfigTypes(types);
}

}  // namespace nw
