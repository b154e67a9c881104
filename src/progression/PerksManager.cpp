/*
 * Keeps the owned level and the current bonus of each perk kind and runs the perk screen. Start
 * copies the levels from the save, derives the bonuses from the perk asset and then builds the
 * rows of buttons, in that order because each step uses the one before. BuyPerk raises a level,
 * writes it to the save, updates the bonus, pays and refreshes the screen. Show and Hide open and
 * close the screen, and GiveBackGame restores the upgrade panel and the camera however it was
 * closed.
 */
#include "PerksManager.h"

#include <cmath>

#include <fmt/format.h>

#include "NextRunInfosPopup.h"
#include "ParentPerkButton.h"
#include "PerkButton.h"
#include "PerkInfosToBuyScreen.h"
#include "PerksSO.h"
#include "Popup.h"
#include "UpgradesManager.h"
#include "camera_input/CameraController.h"
#include "core/base/NumberFormatter.h"
#include "core/base/PrestigePoints.h"
#include "core/base/SavedGame.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Haptics.h"
#include "platform/TextLabel.h"
#include "platform/Tweens.h"

namespace nw {

namespace {

constexpr float kPanelFadeSeconds = 0.4f;

// Points into the player record, so writing through the result changes the save data itself. A new
// perk kind needs a case here, in GetPerkLevel, LevelOf and BonusOf, and an entry in kKinds.
int* RecordLevel(PlayerData& record, PerkType type) {
    switch (type) {
        case PerkType::TapBoost:
            return &record.tapBoostLevel;
        case PerkType::GainsBonus:
            return &record.gainsBonusLevel;
        case PerkType::AscensionBonus:
            return &record.ascencionBonusLevel;
        case PerkType::none:
            break;
    }
    return nullptr;
}

// Leaves out none on purpose: the loops over this list dereference RecordLevel, LevelOf and
// BonusOf without a check, and those return null for none.
constexpr PerkType kKinds[] = {PerkType::TapBoost, PerkType::GainsBonus, PerkType::AscensionBonus};

}  // namespace

// perkButtons is not visited; ParentPerkButton::Setup fills it while the rows are built.
void PerksManager::VisitFields(FieldVisitor& v) {
    v("parentPerkButton", parentPerkButton, {.maxLength = 64});
    v("perksSO", perksSO);
    v("container", container);
    v("downInfos", downInfos);
    v("prestigeButton", prestigeButton);
    v("canvasGroup", canvasGroup);
    v("prestigePointsTxt", prestigePointsTxt);
    v("prestigePointsToGetTxt", prestigePointsToGetTxt);
    v("popup", popup);
    v("nextRunInfosPopup", nextRunInfosPopup);
    v("closeButton", closeButton);
}

void PerksManager::Awake() {
    if (Button* button = prestigeButton.Get())
        prestigeClicked = button->onClick.Subscribe(*this, [this] { ShowNextRunInfosPopup(); });
    if (Button* button = closeButton.Get())
        closeClicked = button->onClick.Subscribe(*this, [this] { Hide(); });
}

// The buttons get their data here but not their marks and lines, which are set when Show or
// BuyPerk calls UpdateAllPerkInfos.
void PerksManager::Start() {
    SetPerks();
    for (PerkType type : kKinds) {
        // A kind the asset lacks has no ladder to read; its bonus stays as it is.
        if (perksSO && perksSO->GetPerkInfo(type) != nullptr)
            *BonusOf(type) = BonusAt(type, GetPerkLevel(type));
    }
    for (const Ref<ParentPerkButton>& button : parentPerkButton) {
        if (ParentPerkButton* parent = button.Get()) SetParentPerkButton(*parent);
    }
}

void PerksManager::Update() {
    // The back key closes the popup by itself, hiding the screen's container; the game must still
    // get back what the screen took.
    const GameObject* screen = container.Get();
    // GiveBackGame clears screenShown, so this fires once per closing and not again after Hide.
    if (screenShown && screen != nullptr && !screen->ActiveSelf()) GiveBackGame();
}

// Without a save the levels keep the values they have.
void PerksManager::SetPerks() {
    SavedGame* save = SavedGame::Current();
    if (save == nullptr) return;
    PlayerData& record = save->Player_Data();
    for (PerkType type : kKinds) {
        // A reference into the record, so cutting the level back below corrects the save data as
        // well. With 6 entries the top is 5, and a saved 7 becomes 5.
        int& saved = *RecordLevel(record, type);
        const PerksInfo* info = perksSO ? perksSO->GetPerkInfo(type) : nullptr;
        // Without a sound ladder a kind's level cannot be judged, so it is kept as saved.
        const int top = GetPerkeMaxLevel(type);
        if (info != nullptr && info->perksLevels.size() >= 2 && saved > top) {
            Debug::LogWarning(fmt::format("Saved {} level {} is past its last level; using {}.",
                                          EnumName(type), saved, top));
            saved = top;
        }
        *LevelOf(type) = saved;
    }
}

void PerksManager::SetParentPerkButton(ParentPerkButton& button) {
    const PerksInfo* info = perksSO ? perksSO->GetPerkInfo(button.perkType) : nullptr;
    // Two entries are the least a row needs: entry 0 for nothing bought and entry 1 for the parent
    // button.
    if (info == nullptr || info->perksLevels.size() < 2) {
        Debug::LogWarning(fmt::format("The perk asset has no ladder for {}; its row stays empty.",
                                      EnumName(button.perkType)));
        return;
    }
    // The button is passed as its own parent, which is how PerkButton::UpdatePerkInfo tells the
    // head of a row from its children.
    button.Setup(*info, info->perksLevels[1], Ref<ParentPerkButton>(&button));
}

int PerksManager::GetPerkLevel(PerkType type) const {
    switch (type) {
        case PerkType::TapBoost:
            return tapBoostLevel;
        case PerkType::GainsBonus:
            return gainsBonusLevel;
        case PerkType::AscensionBonus:
            return ascencionBonusLevel;
        case PerkType::none:
            break;
    }
    return 0;
}

int PerksManager::GetPerkeMaxLevel(PerkType type) const {
    const PerksInfo* info = perksSO && type != PerkType::none ? perksSO->GetPerkInfo(type) : nullptr;
    // Entry 0 is the level before any purchase, so 6 entries give a top level of 5. An empty
    // ladder gives 0, which keeps BuyPerk from buying at level 0.
    return info != nullptr && !info->perksLevels.empty() ? static_cast<int>(info->perksLevels.size()) - 1 : 0;
}

// PerkButton::UpdatePerkInfo takes this count minus 1 as the last row, so the index of each kind
// in the asset has to run from 0 without gaps.
int PerksManager::KindCount() const {
    return perksSO ? static_cast<int>(perksSO->perksInfos.size()) : 0;
}

int* PerksManager::LevelOf(PerkType type) {
    switch (type) {
        case PerkType::TapBoost:
            return &tapBoostLevel;
        case PerkType::GainsBonus:
            return &gainsBonusLevel;
        case PerkType::AscensionBonus:
            return &ascencionBonusLevel;
        case PerkType::none:
            break;
    }
    return nullptr;
}

float* PerksManager::BonusOf(PerkType type) {
    switch (type) {
        case PerkType::TapBoost:
            return &tapBoost;
        case PerkType::GainsBonus:
            return &gainsBonus;
        case PerkType::AscensionBonus:
            return &ascencionBonus;
        case PerkType::none:
            break;
    }
    return nullptr;
}

float PerksManager::BonusAt(PerkType type, int level) const {
    const PerksInfo* info = perksSO ? perksSO->GetPerkInfo(type) : nullptr;
    if (info == nullptr || level < 0 || level >= static_cast<int>(info->perksLevels.size())) return 0.0f;
    // A bonus is the ladder's value at that level and not a sum over the levels: at level 3 only
    // entry 3 counts, so its value must already include what the lower ones gave.
    return info->perksLevels[static_cast<std::size_t>(level)].price_value.y;
}

// Buys for the kind of the selected button, always one level up, whichever entry of the row is
// selected. With no selection the type is none, LevelOf returns null and only the refresh runs.
void PerksManager::BuyPerk() {
    PerkButton* selected = selectedPerkButton.Get();
    const PerkType type = selected != nullptr ? selected->myBaseInfos.type : PerkType::none;
    int* level = LevelOf(type);
    if (level != nullptr && *level < GetPerkeMaxLevel(type)) {
        // Raised first because the save, the bonus and the price below all read the new level.
        // Going from 2 to 3 uses the bonus and the price of entry 3.
        ++*level;
        if (SavedGame* save = SavedGame::Current()) {
            *RecordLevel(save->Player_Data(), type) = *level;
            save->RequestSave();
        }
        *BonusOf(type) = BonusAt(type, *level);
        // For a level of 0 or more, the test above passes only if the top is at least 1, which
        // requires both the asset and this kind's ladder, so neither is checked again.
        const PerksInfo* info = perksSO->GetPerkInfo(type);
        if (PrestigePoints* points = PrestigePoints::Current())
            points->SpendPoints(-info->perksLevels[static_cast<std::size_t>(*level)].price_value.x);
    }
    // The manager's data is final by now, so buttons, texts and panel all show the new level.
    UpdateAllPerkInfos();
    UpdateUI();
    if (selected != nullptr) {
        if (PerkInfosToBuyScreen* screen = PerkInfosToBuyScreen::Instance()) screen->UpdateInfos(*selected);
    }
    if (SavedGame::HapticsOn()) GetEngine().GetHaptics().Pulse(HapticType::MediumImpact);
}

void PerksManager::UpdateUI() {
    const PrestigePoints* points = PrestigePoints::Current();
    // Compared and shown as whole points, so a change from 4.2 to 4.8 rewrites nothing.
    const double balance = points != nullptr ? std::floor(points->CurrentPrestigePoints()) : 0.0;
    const double toGet = points != nullptr ? std::floor(points->PrestigePointToGet()) : 0.0;
    // Every credit of money asks for this; the texts change far more rarely.
    if (shownFigures && balance == shownBalance && toGet == shownToGet) return;
    // Marks the first pass as done. Without this flag a first balance of 0 would match the initial
    // figures, and the texts and the button would never be set.
    shownFigures = true;
    shownBalance = balance;
    shownToGet = toGet;
    if (TextLabel* text = prestigePointsTxt.Get())
        text->text = NumberFormatter::Format(balance, NumberFormat::Value);
    if (TextLabel* text = prestigePointsToGetTxt.Get())
        text->text = "+ " + NumberFormatter::Format(toGet, NumberFormat::Value);
    // The figure is already rounded down, so 0.9 points count as 0 and the control stays off until
    // a whole point can be gained.
    if (Button* button = prestigeButton.Get()) button->interactable = toGet >= 1.0;
}

void PerksManager::UpdateAllPerkInfos() {
    for (const Ref<PerkButton>& button : perkButtons) {
        if (PerkButton* shown = button.Get()) shown->UpdatePerkInfo();
    }
}

// Fades out the global upgrade panel under the screen and refreshes figures and buttons before
// selecting the first row's parent, so the buy panel has content from the start.
void PerksManager::Show() {
    if (Popup* shown = popup.Get()) shown->Show();
    screenShown = true;
    if (UpgradesManager* upgrades = UpgradesManager::Instance()) {
        if (CanvasGroup* panel = upgrades->canvasGroup.Get()) {
            Tweens& tweens = GetEngine().System<Tweens>();
            // Ends a fade still running on the panel, for example the fade-in from a closing
            // moments ago, so that two tweens do not drive the same alpha.
            tweens.KillTweensOf(panel);
            tweens.DOFade(*panel, 0.0f, kPanelFadeSeconds).SetEase(Ease::OutBack).SetLink(*this);
        }
    }
    UpdateUI();
    UpdateAllPerkInfos();
    if (!parentPerkButton.empty()) {
        if (ParentPerkButton* first = parentPerkButton.front().Get()) first->On_Click();
    }
}

void PerksManager::Hide() {
    if (Popup* shown = popup.Get()) shown->Hide();
    // Called directly rather than left to Update, which also covers a screen with no container
    // set, where Update cannot notice the closing.
    GiveBackGame();
}

// Reached from Hide and from Update. It clears the flag first and skips whatever is absent, so a
// missing upgrade panel does not stop the camera from being enabled again.
void PerksManager::GiveBackGame() {
    screenShown = false;
    if (UpgradesManager* upgrades = UpgradesManager::Instance()) {
        // A panel that was closed under the perk screen stays closed.
        if (CanvasGroup* panel = upgrades->canvasGroup.Get();
            panel != nullptr && upgrades->GlobalUpgradesShown()) {
            Tweens& tweens = GetEngine().System<Tweens>();
            // Closing within 0.4 seconds of opening would otherwise leave the fade-out working
            // against this fade-in.
            tweens.KillTweensOf(panel);
            tweens.DOFade(*panel, 1.0f, kPanelFadeSeconds).SetEase(Ease::OutBack).SetLink(*this);
        }
    }
    if (CameraController* camera = CameraController::Instance()) camera->isEnabled = true;
}

void PerksManager::ShowNextRunInfosPopup() {
    if (NextRunInfosPopup* shown = nextRunInfosPopup.Get()) shown->Show();
}

// Reached from the confirm button of NextRunInfosPopup. It only passes the request on and changes
// no perk level or bonus itself.
void PerksManager::Prestige() {
    if (PrestigePoints* points = PrestigePoints::Current()) points->Prestige();
}

}  // namespace nw
