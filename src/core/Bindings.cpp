// Which component of the running game answers each interface a lower layer declares. The lower layers
// call these; only the composition knows the classes behind them.

#include "DataManager.h"
#include "GameManager.h"
#include "PrestigeSystem.h"
#include "build_scene/BuildLoader.h"
#include "core/base/BuildProgress.h"
#include "core/base/Economy.h"
#include "core/base/PerkBonuses.h"
#include "core/base/PlayerProgress.h"
#include "core/base/PrestigePoints.h"
#include "core/base/SavedGame.h"
#include "platform/CanvasGroup.h"
#include "platform/Tweens.h"
#include "production/CharacterLooks.h"
#include "production/StarterStorage.h"
#include "progression/PerksManager.h"
#include "progression/UpgradesManager.h"
#include "progression/base/UpgradeHost.h"
#include "tutorial/MainInterface.h"
#include "ui/CanvasManager.h"
#include "ui/TabManager.h"
#include "ui/base/TabBar.h"

namespace nw {

// The result is null whenever there is no GameManager instance, so callers have to check it; the
// other Current functions pass their instance on in the same way. Converting to the interface
// pointer needs the full class definition, hence the manager headers included above.
Economy* Economy::Current() {
    return GameManager::Instance();
}

SavedGame* SavedGame::Current() {
    return DataManager::Instance();
}

// Subscribes through the class and not through an instance, so no DataManager lookup or null check
// is involved.
Subscription SavedGame::SubscribeLoaded(const Component& owner, std::function<void()> handler) {
    return DataManager::OnLoaded.Subscribe(owner, std::move(handler));
}

void SavedGame::ToggleHaptics() {
    // Without a DataManager the request is dropped silently.
    if (DataManager* data = DataManager::Instance()) data->ToggleHaptics();
}

void BuildProgress::OnGridCompleted() {
    if (DataManager* data = DataManager::Instance()) data->OnGridCompleted();
}

// Answered by GameManager, although OnGridCompleted of the same interface goes to DataManager.
void BuildProgress::UpdateRegionVisuals() {
    if (GameManager* game = GameManager::Instance()) game->UpdateRegionVisuals();
}

PlayerProgress* PlayerProgress::Current() {
    return GameManager::Instance();
}

Subscription PlayerProgress::SubscribeXPGained(const Component& owner, std::function<void()> handler) {
    return GameManager::OnXPGained.Subscribe(owner, std::move(handler));
}

PrestigePoints* PrestigePoints::Current() {
    return PrestigeSystem::Instance();
}

// Handed out as const, so callers can read the bonuses but not change the manager through this
// pointer.
const PerkBonuses* PerkBonuses::Current() {
    return PerksManager::Instance();
}

UpgradeHost* UpgradeHost::Current() {
    return GameManager::Instance();
}

CharacterLooks* CharacterLooks::Current() {
    return GameManager::Instance();
}

StarterStorage* StarterStorage::Current() {
    return GameManager::Instance();
}

UpgradeScreens* UpgradeScreens::Current() {
    return UpgradesManager::Instance();
}

TabBar* TabBar::Current() {
    return TabManager::Instance();
}

HeadsUpDisplay* HeadsUpDisplay::Current() {
    return CanvasManager::Instance();
}

void MainInterface::UnlockUpgrades() {
    // Focus and scrolling are released together, and neither changes when there is no
    // UpgradesManager.
    UpgradesManager* upgrades = UpgradesManager::Instance();
    if (upgrades == nullptr) return;
    upgrades->canFocus = true;
    upgrades->LockUpgradeScroll(false);
}

void MainInterface::RestoreUpgradePanel() {
    // Runs before the canvas group is looked up, so focus and scrolling come back even when the
    // group is missing.
    UnlockUpgrades();
    UpgradesManager* upgrades = UpgradesManager::Instance();
    CanvasGroup* group = upgrades != nullptr ? upgrades->canvasGroup.Get() : nullptr;
    if (group == nullptr) return;
    // Input is accepted at once, while the opacity takes 0.4 seconds to reach 1.
    group->interactable = true;
    group->blocksRaycasts = true;
    upgrades->GetEngine()
        .System<Tweens>()
        .DOFade(*group, 1.0f, 0.4f)
        .SetEase(Ease::OutBack)
        .SetUpdate(true)
        .SetLink(*group);
}

bool MainInterface::IsCovered() {
    const BuildLoader* loader = BuildLoader::Instance();
    // No loader counts as not covered.
    return loader != nullptr && loader->IsBuildSceneOpen();
}

}  // namespace nw
