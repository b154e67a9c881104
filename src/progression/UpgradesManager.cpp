#include "UpgradesManager.h"

#include <algorithm>

#include "AddNewSpotButton.h"
#include "BuilderUpgradeButton.h"
#include "ButtonGrid.h"
#include "BuyAmountToggle.h"
#include "FacilityUpgrades_Screen.h"
#include "Popup.h"
#include "areas/AreaManager.h"
#include "base/ExcludedFromUpgrades.h"
#include "base/GlobalUpgrade.h"
#include "base/UpgradeButton.h"
#include "base/UpgradeHost.h"
#include "core/base/ConsumableManager.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/SceneLoader.h"
#include "platform/Tweens.h"
#include "production/Facility.h"

namespace nw {

void UpgradesManager::VisitFields(FieldVisitor& v) {
    v("globalUpgradeParent", globalUpgradeParent);
    v("upgrabeButtonPrefab", upgrabeButtonPrefab);
    v("tabScrollParent", tabScrollParent);
    v("tabScrollPrefab", tabScrollPrefab);
    v("upgradeScreenPrefab", upgradeScreenPrefab);
    v("buttonsCanvasGroup", buttonsCanvasGroup);
    v("canvasGroup", canvasGroup);
    v("builderSpeedButton", builderSpeedButton);
    v("builderButton", builderButton);
    v("globalUpgradesButton", globalUpgradesButton);
    v("closeGlobalButton", closeGlobalButton);
    v("globalAmountToggle", globalAmountToggle);
    v("canFocus", canFocus);
}

void UpgradesManager::Awake() {
    if (Button* open = globalUpgradesButton.Get()) {
        openGlobalClicked = open->onClick.Subscribe(*this, [this] {
            if (GlobalUpgradesShown()) {
                HideGlobalUpgrades();
            } else {
                CloseFacilityScreens();
                ShowGlobalUpgrades();
            }
        });
    }
    if (Button* close = closeGlobalButton.Get())
        closeGlobalClicked = close->onClick.Subscribe(*this, [this] { HideGlobalUpgrades(); });
}

void UpgradesManager::Start() {
    if (BuyAmountToggle* toggle = globalAmountToggle.Get()) toggle->ShowAmount(buyAmount);
    globalButtons.clear();
    const UpgradeHost* host = UpgradeHost::Current();
    const GlobalUpgrade* global = host != nullptr ? host->GlobalUpgrades() : nullptr;
    RectTransform* parent = globalUpgradeParent.Get();
    if (global == nullptr || parent == nullptr || upgrabeButtonPrefab.IsEmpty()) return;
    for (const Ref<Upgradable>& upgradable : global->globalUpgradesArray) {
        if (!upgradable) continue;
        GameObject* made =
            SceneLoader::Instantiate(GetEngine(), upgrabeButtonPrefab.name, &parent->GetTransform());
        UpgradeButton* button = made != nullptr ? made->GetComponent<UpgradeButton>() : nullptr;
        if (button == nullptr) {
            if (made != nullptr) GetEngine().Destroy(*made);
            Debug::LogWarning("Template '" + upgrabeButtonPrefab.name + "' makes no UpgradeButton.");
            return;
        }
        const ButtonGrid* grid = parent->GetGameObject().GetComponent<ButtonGrid>();
        if (RectTransform* cell = made->GetComponent<RectTransform>(); cell != nullptr && grid != nullptr)
            grid->Place(*cell, static_cast<int>(globalButtons.size()));
        button->SetBuyAmount(buyAmount);
        button->Setup(*upgradable);
        globalButtons.emplace_back(button);
    }
}

void UpgradesManager::LateUpdate() {
    // A popup over the screens takes the back key first.
    if (GetEngine().System<Input>().GetKeyDown(Key::Escape) && !Popup::BackKeyTaken(GetEngine())) {
        CloseFacilityScreens();
        if (GlobalUpgradesShown()) HideGlobalUpgrades();
    }
    if (buttonsStale) UpdateAllUpgradeButtons();
}

FacilityUpgrades_Screen* UpgradesManager::ScreenOf(const Facility& facility) const {
    for (const Ref<FacilityUpgrades_Screen>& screen : facilityUpgrades_Screens) {
        if (screen && screen->ShownFacility() == &facility) return screen.Get();
    }
    return nullptr;
}

void UpgradesManager::ToggleGlobalUpgrades(bool shown) {
    if (RectTransform* parent = globalUpgradeParent.Get()) parent->GetGameObject().SetActive(shown);
}

void UpgradesManager::Focus(int index, bool centerCam, bool unlocked) {
    isFocusing = true;
    if (UpgradeHost* host = UpgradeHost::Current()) host->FocusArea(index, centerCam);
    areaIndex_ = index;
    if (unlocked) UpdateAllUpgradeButtons();
}

void UpgradesManager::MarkButtonsStale() {
    buttonsStale = true;
}

void UpgradesManager::UpdateAllUpgradeButtons() {
    buttonsStale = false;
    for (const Ref<UpgradeButton>& button : globalButtons) {
        if (button) button->UpdateUpgradeText();
    }
    for (const Ref<FacilityUpgrades_Screen>& screen : facilityUpgrades_Screens) {
        FacilityUpgrades_Screen* shown = screen.Get();
        if (shown == nullptr) continue;
        if (shown->GetGameObject().ActiveInHierarchy()) shown->UpdateButtons();
        shown->RefreshBadge();
    }
    for (const Ref<AddNewSpotButton>& button : spotButtons) {
        if (button && button->GetGameObject().ActiveInHierarchy()) button->CheckButtons();
    }
}

void UpgradesManager::HideButtons() {
    if (CanvasGroup* group = buttonsCanvasGroup.Get()) {
        group->alpha = 0.0f;
        group->interactable = false;
        group->blocksRaycasts = false;
    }
}

void UpgradesManager::ShowButtons() {
    if (CanvasGroup* group = buttonsCanvasGroup.Get()) {
        group->alpha = 1.0f;
        group->interactable = true;
        group->blocksRaycasts = true;
    }
}

void UpgradesManager::ShowGlobalUpgrades() {
    CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) return;
    Tweens& tweens = GetEngine().System<Tweens>();
    tweens.KillTweensOf(group);
    // Unscaled: the panel opens while a tutorial step holds the game's time still.
    tweens.DOFade(*group, 1.0f, 0.4f).SetEase(Ease::OutBack).SetUpdate(true);
    group->blocksRaycasts = true;
    group->interactable = true;
}

void UpgradesManager::HideGlobalUpgrades() {
    CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) return;
    Tweens& tweens = GetEngine().System<Tweens>();
    tweens.KillTweensOf(group);
    tweens.DOFade(*group, 0.0f, 0.4f).SetEase(Ease::OutBack).SetUpdate(true);
    group->blocksRaycasts = false;
    group->interactable = false;
}

bool UpgradesManager::GlobalUpgradesShown() const {
    const CanvasGroup* group = canvasGroup.Get();
    return group != nullptr && group->blocksRaycasts;
}

void UpgradesManager::ShowBuilderUpgrades() {
    if (UpgradeButton* button = builderSpeedButton.Get()) button->GetGameObject().SetActive(true);
    if (BuilderUpgradeButton* floating = builderButton.Get()) floating->SetPosition();
}

void UpgradesManager::HideBuilderUpgrades() {
    if (UpgradeButton* button = builderSpeedButton.Get()) button->GetGameObject().SetActive(false);
}

void UpgradesManager::LockUpgradeScroll(bool /*locked*/) {
    // The areas' screen lists do not scroll yet, so there is no snapping to switch.
}

void UpgradesManager::InitializeUpgradeTabsAndScreens(const std::vector<Ref<AreaManager>>& areas) {
    if (screensBuilt) return;
    screensBuilt = true;
    RectTransform* parent = tabScrollParent.Get();
    for (std::size_t a = 0; a < areas.size(); ++a) {
        const AreaManager* manager = areas[a].Get();
        const Area* area = manager != nullptr ? manager->area.Get() : nullptr;
        if (area == nullptr) continue;
        for (const Ref<Facility>& facility : area->facilities) {
            if (!facility) continue;
            if (auto* button = dynamic_cast<AddNewSpotButton*>(facility->GetAddNewSpotButton()))
                spotButtons.emplace_back(button);
        }
        if (parent == nullptr || tabScrollPrefab.IsEmpty()) continue;
        // One container per area; the area's screens sit in it in facility order.
        GameObject* container =
            SceneLoader::Instantiate(GetEngine(), tabScrollPrefab.name, &parent->GetTransform());
        if (container == nullptr) continue;
        container->name = "Area" + std::to_string(a) + "Screens";
        areaContainers.emplace_back(container->GetComponent<RectTransform>());
        int counter = 0;
        for (const Ref<Facility>& ref : area->facilities) {
            Facility* facility = ref.Get();
            if (facility == nullptr || IsExcludedFromUpgrades(EnumName(facility->facilityType))) continue;
            if (upgradeScreenPrefab.IsEmpty()) break;
            GameObject* made =
                SceneLoader::Instantiate(GetEngine(), upgradeScreenPrefab.name, &container->GetTransform());
            FacilityUpgrades_Screen* screen =
                made != nullptr ? made->GetComponent<FacilityUpgrades_Screen>() : nullptr;
            if (screen == nullptr) {
                if (made != nullptr) GetEngine().Destroy(*made);
                Debug::LogWarning("Template '" + upgradeScreenPrefab.name +
                                  "' makes no FacilityUpgrades_Screen.");
                break;
            }
            screen->index = counter++;
            screen->Setup(*facility);
            screen->SetBuyAmount(buyAmount);
            screen->Close();
            facilityUpgrades_Screens.emplace_back(screen);
        }
    }
}

void UpgradesManager::OpenFacilityScreen(const Facility& facility) {
    FacilityUpgrades_Screen* target = ScreenOf(facility);
    if (target == nullptr) return;
    for (const Ref<FacilityUpgrades_Screen>& screen : facilityUpgrades_Screens) {
        if (screen && screen.Get() != target) screen->Close();
    }
    if (GlobalUpgradesShown()) HideGlobalUpgrades();
    target->Open();
}

void UpgradesManager::CloseFacilityScreens() {
    for (const Ref<FacilityUpgrades_Screen>& screen : facilityUpgrades_Screens) {
        if (screen) screen->Close();
    }
}

FacilityUpgrades_Screen* UpgradesManager::OpenScreen() const {
    for (const Ref<FacilityUpgrades_Screen>& screen : facilityUpgrades_Screens) {
        if (screen && screen->IsOpen()) return screen.Get();
    }
    return nullptr;
}

void UpgradesManager::SetBuyAmount(UpgradeAmount amount) {
    buyAmount = amount;
    for (const Ref<UpgradeButton>& button : globalButtons) {
        if (button) button->SetBuyAmount(amount);
    }
    for (const Ref<FacilityUpgrades_Screen>& screen : facilityUpgrades_Screens) {
        if (screen) screen->SetBuyAmount(amount);
    }
    if (BuyAmountToggle* toggle = globalAmountToggle.Get()) toggle->ShowAmount(amount);
}

}  // namespace nw
