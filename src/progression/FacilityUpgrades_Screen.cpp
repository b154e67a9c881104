/*
 * Fills one facility's upgrade screen with a button per spot and tells the facility's badge
 * whether an upgrade can be bought. Setup binds the facility, registers this screen with it and
 * creates the buttons once; later calls reuse them. Button i stands for spot i throughout, and
 * buttons past the first locked spot are hidden. Open repeats Setup before UpdateButtons, so spots
 * unlocked in the meantime are shown.
 */
#include "FacilityUpgrades_Screen.h"

#include <algorithm>

#include "ButtonGrid.h"
#include "BuyAmountToggle.h"
#include "UpgradeBadge.h"
#include "base/UpgradeButton.h"
#include "core/base/ConsumableManager.h"
#include "platform/Button.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/SceneLoader.h"
#include "platform/TextLabel.h"
#include "production/Facility.h"
#include "production/WorkSpot.h"

namespace nw {

void FacilityUpgrades_Screen::VisitFields(FieldVisitor& v) {
    v("title", title);
    v("icon", icon);
    v("content", content);
    v("upgradeButtonPrefab", upgradeButtonPrefab);
    v("mafiaButtonPrefab", mafiaButtonPrefab);
    v("storageButtonPrefab", storageButtonPrefab);
    v("index", index);
}

Facility* FacilityUpgrades_Screen::ShownFacility() const {
    return facility.Get();
}

// Setup and HasAffordableUpgrade index workSpots up to this count, so it must never exceed the
// list's size; that is why a rate facility without spots gives 0 rather than 1.
int FacilityUpgrades_Screen::ButtonCount() const {
    const Facility* shown = facility.Get();
    if (shown == nullptr) return 0;
    // Money rate facilities are upgraded through their first spot alone.
    if (shown->facilityType == FacilityType::Negotiation || shown->facilityType == FacilityType::MoneyFarm)
        return std::min<int>(1, static_cast<int>(shown->workSpots.size()));
    return static_cast<int>(shown->workSpots.size());
}

void FacilityUpgrades_Screen::Setup(Facility& shown) {
    facility = Ref<Facility>(&shown);
    if (TextLabel* label = title.Get()) label->text = shown.facilityName;
    if (Image* image = icon.Get()) image->sprite = shown.icon;
    // AddNewSpotButton reaches ActiveNextButton through this reference after a purchase.
    shown.facilityUpgradesScreen = Ref<SpotUnlockScreen>(this);
    badge = Ref<UpgradeBadge>(shown.GetGameObject().GetComponentInChildren<UpgradeBadge>(true));

    const int count = ButtonCount();
    if (!created) CreateButtons(count);
    int unlocked = 0;
    for (const Ref<WorkSpot>& spot : shown.workSpots) {
        if (spot && spot->is_Unlocked) ++unlocked;
    }
    // The buttons were made on the first Setup and creation may have stopped early, so there can
    // be fewer of them than the count.
    const int shownCount = std::min(count, static_cast<int>(upgradeButtons.size()));
    for (int i = 0; i < shownCount; ++i) {
        UpgradeButton* button = upgradeButtons[static_cast<std::size_t>(i)].Get();
        WorkSpot* spot = shown.workSpots[static_cast<std::size_t>(i)].Get();
        if (button == nullptr) continue;
        // The extra one is the next spot to buy: with 2 of 5 spots unlocked, buttons 0, 1 and 2
        // show and 3 and 4 stay hidden.
        button->GetGameObject().SetActive(spot != nullptr && i < unlocked + 1);
        if (spot != nullptr) button->Setup(*spot);
    }
}

// The special templates are optional: a facility type whose own template is empty falls back to
// the common one.
const TemplateRef& FacilityUpgrades_Screen::ButtonTemplate() const {
    const Facility* shown = facility.Get();
    const FacilityType type = shown != nullptr ? shown->facilityType : FacilityType::None;
    const bool rate = type == FacilityType::Negotiation || type == FacilityType::MoneyFarm;
    if (rate && !mafiaButtonPrefab.IsEmpty()) return mafiaButtonPrefab;
    if (type == FacilityType::Storage && !storageButtonPrefab.IsEmpty()) return storageButtonPrefab;
    return upgradeButtonPrefab;
}

void FacilityUpgrades_Screen::CreateButtons(int count) {
    // Set before anything can fail, so a screen lacking content or a template is not tried again,
    // nor warned about, on each Setup.
    created = true;
    upgradeButtons.clear();
    RectTransform* parent = content.Get();
    const TemplateRef& buttonTemplate = ButtonTemplate();
    if (parent == nullptr || buttonTemplate.IsEmpty()) {
        Debug::LogWarning("Upgrade screen '" + GetGameObject().Path() +
                          "' has no content or button template; it shows no buttons.");
        return;
    }
    for (int i = 0; i < count; ++i) {
        GameObject* made =
            SceneLoader::Instantiate(GetEngine(), buttonTemplate.name, &parent->GetTransform());
        UpgradeButton* button = made != nullptr ? made->GetComponent<UpgradeButton>() : nullptr;
        if (button == nullptr) {
            if (made != nullptr) {
                Debug::LogWarning("Template '" + buttonTemplate.name + "' has no UpgradeButton.");
                // An object made from a template without an UpgradeButton is destroyed, so it does
                // not stay in the list, and creation stops because every further copy would be the
                // same.
                GetEngine().Destroy(*made);
            }
            return;
        }
        const ButtonGrid* grid = parent->GetGameObject().GetComponent<ButtonGrid>();
        if (RectTransform* cell = made->GetComponent<RectTransform>(); cell != nullptr && grid != nullptr)
            grid->Place(*cell, i);
        // New buttons take the amount already chosen, as SetBuyAmount reaches only the buttons
        // that exist when it is called.
        button->SetBuyAmount(buyAmount);
        upgradeButtons.emplace_back(button);
    }
}

// Refreshes the active buttons and hides each one whose predecessor is still locked. With spots 0
// and 1 unlocked and 2 locked, button 2 stays, because 1 is unlocked, and button 3 goes.
void FacilityUpgrades_Screen::UpdateButtons() {
    const UpgradeButton* previous = nullptr;
    for (const Ref<UpgradeButton>& ref : upgradeButtons) {
        UpgradeButton* button = ref.Get();
        if (button == nullptr || !button->GetGameObject().ActiveSelf()) {
            // Hidden buttons still become the predecessor, so the test always compares direct
            // neighbours; an empty entry leaves the next button with nothing to be hidden by.
            previous = button;
            continue;
        }
        button->UpdateUpgradeText();
        if (previous != nullptr && previous->upgradable && !previous->upgradable->IsUpgradableUnlocked())
            button->GetGameObject().SetActive(false);
        previous = button;
    }
}

// Shows the first hidden button and stops, so each call reveals at most one more spot. The limit
// keeps to buttons that have a spot in the facility now shown.
void FacilityUpgrades_Screen::ActiveNextButton() {
    const Facility* shown = facility.Get();
    const std::size_t limit =
        std::min(upgradeButtons.size(), shown != nullptr ? shown->workSpots.size() : std::size_t{0});
    for (std::size_t i = 0; i < limit; ++i) {
        UpgradeButton* button = upgradeButtons[i].Get();
        if (button == nullptr || button->GetGameObject().ActiveSelf()) continue;
        button->GetGameObject().SetActive(true);
        return;
    }
}

void FacilityUpgrades_Screen::Open() {
    GetGameObject().SetActive(true);
    // The object is activated first and the texts come last, because UpdateButtons skips the
    // buttons that Setup has left hidden.
    if (Facility* shown = facility.Get()) Setup(*shown);
    UpdateButtons();
}

void FacilityUpgrades_Screen::Close() {
    GetGameObject().SetActive(false);
}

bool FacilityUpgrades_Screen::IsOpen() const {
    return GetGameObject().ActiveInHierarchy();
}

void FacilityUpgrades_Screen::SetBuyAmount(UpgradeAmount amount) {
    buyAmount = amount;
    for (const Ref<UpgradeButton>& button : upgradeButtons) {
        if (button) button->SetBuyAmount(amount);
    }
    if (BuyAmountToggle* toggle = GetGameObject().GetComponentInChildren<BuyAmountToggle>(true))
        toggle->ShowAmount(amount);
}

// Walks the spots in order and stops at the first that settles the answer. With spot 0 at its top
// level, spot 1 without an available upgrade and spot 2 locked, the result is whether the coins
// cover spot 2; spot 3 is not looked at.
bool FacilityUpgrades_Screen::HasAffordableUpgrade() const {
    const Facility* shown = facility.Get();
    const ConsumableManager* money = ConsumableManager::Instance();
    if (shown == nullptr || money == nullptr) return false;
    const int count = ButtonCount();
    for (int i = 0; i < count; ++i) {
        WorkSpot* spot = shown->workSpots[static_cast<std::size_t>(i)].Get();
        if (spot == nullptr) continue;
        // Only the first locked spot is on offer.
        if (!spot->is_Unlocked) return money->silverCoin.HasEnough(spot->UpgradablePrice());
        if (!spot->CheckMaxLevel() && spot->HasUpgradeAvailable()) return true;
    }
    return false;
}

// The badge is looked up in Setup, so until a facility has been bound this does nothing. A locked
// area turns the mark off whatever the coins would cover.
void FacilityUpgrades_Screen::RefreshBadge() {
    UpgradeBadge* mark = badge.Get();
    if (mark == nullptr) return;
    const Facility* shown = facility.Get();
    const GameArea* area = shown != nullptr ? shown->parentArea.Get() : nullptr;
    mark->Show(area != nullptr && area->IsUnlocked() && HasAffordableUpgrade());
}

}  // namespace nw
