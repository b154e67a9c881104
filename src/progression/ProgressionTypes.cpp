/*
 * Hands the registry passed in the component classes of this module, then its asset classes. The
 * function keeps no state of its own; its whole effect is on that registry. The classes are
 * template arguments, which is why their headers are included here rather than forward declared. A
 * new component or asset of this module needs both its header and a line in the function.
 */
#include "ProgressionTypes.h"

#include "AddNewSpotButton.h"
#include "BuilderUpgradeButton.h"
#include "ButtonGrid.h"
#include "BuyAmountToggle.h"
#include "FacilityUpgrades_Screen.h"
#include "MissionButton.h"
#include "MissionManager.h"
#include "MissionNotification.h"
#include "MissionPopup.h"
#include "MissionSO.h"
#include "NextRunInfosPopup.h"
#include "OpenMissionPopupButton.h"
#include "ParentPerkButton.h"
#include "PerkButton.h"
#include "PerkInfosToBuyScreen.h"
#include "PerksManager.h"
#include "PerksSO.h"
#include "Popup.h"
#include "UpgradeBadge.h"
#include "UpgradesManager.h"
#include "XPBar.h"
#include "base/BarController.h"
#include "base/GlobalUpgrade.h"
#include "base/HireWorkerUpgradable.h"
#include "base/Upgradable.h"
#include "base/UpgradeButton.h"
#include "base/UpgradeButtonVariants.h"
#include "base/UpgradesSO.h"
#include "base/WorkerHireUpgradesSO.h"
#include "platform/TypeRegistry.h"

namespace nw {

// Whatever looks one of these classes up in the registry depends on this having run first.
void RegisterProgressionTypes(TypeRegistry& types) {
    types.RegisterComponent<Upgradable>();
    types.RegisterComponent<HireWorkerUpgradable>();
    types.RegisterComponent<GlobalUpgrade>();
    // UpgradesManager takes UpgradeButton, TabScroll and FacilityUpgrades_Screen components from
    // the templates it instantiates; the first and last of those are registered here.
    types.RegisterComponent<UpgradesManager>();
    types.RegisterComponent<UpgradeButton>();
    types.RegisterComponent<Mafia_UpgradeButton>();
    types.RegisterComponent<Storage_UpgradeButton>();
    types.RegisterComponent<BuilderUpgradeButton>();
    types.RegisterComponent<BuyAmountToggle>();
    types.RegisterComponent<ButtonGrid>();
    types.RegisterComponent<UpgradeBadge>();
    types.RegisterComponent<BarController>();
    types.RegisterComponent<FacilityUpgrades_Screen>();
    types.RegisterComponent<AddNewSpotButton>();
    types.RegisterComponent<PerksManager>();
    types.RegisterComponent<PerkButton>();
    types.RegisterComponent<ParentPerkButton>();
    types.RegisterComponent<PerkInfosToBuyScreen>();
    types.RegisterComponent<NextRunInfosPopup>();
    types.RegisterComponent<MissionManager>();
    types.RegisterComponent<MissionButton>();
    types.RegisterComponent<MissionPopup>();
    types.RegisterComponent<MissionNotification>();
    types.RegisterComponent<OpenMissionPopupButton>();
    types.RegisterComponent<XPBar>();
    types.RegisterComponent<Popup>();
    // Assets have a call of their own: PerksSO, for one, derives from Asset and not from
    // Component.
    types.RegisterAsset<UpgradesSO>();
    types.RegisterAsset<WorkerHireUpgradesSO>();
    types.RegisterAsset<PerksSO>();
    types.RegisterAsset<MissionSO>();
}

}  // namespace nw
