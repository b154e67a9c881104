/*
 * Shows one level of a perk and reacts to taps. Setup stores the level's data, and UpdatePerkInfo
 * later compares it with the level owned in PerksManager to set the unlocked mark and the
 * connecting lines. A tap clears the selection of all buttons through a shared event, marks this
 * one, records it in the manager as the target of the next purchase and fills the buy panel.
 */
#include "PerkButton.h"

#include "ParentPerkButton.h"
#include "PerkInfosToBuyScreen.h"
#include "PerksManager.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"

namespace nw {

namespace {

void Toggle(const Ref<GameObject>& object, bool shown) {
    if (GameObject* target = object.Get()) target->SetActive(shown);
}

}  // namespace

void PerkButton::VisitFields(FieldVisitor& v) {
    v("maxLevel", maxLevel);
    v("selectedGO", selectedGO);
    v("unselectedGO", unselectedGO);
    v("unlockedGO", unlockedGO);
    v("myIcon", myIcon);
    v("rightLine", rightLine);
    v("leftLine", leftLine);
    v("topLine", topLine);
    v("downLine", downLine);
}

void PerkButton::Awake() {
    unselect = UnselectButtons.Subscribe(*this, [this] { Unselect(); });
    if (Button* button = GetGameObject().GetComponent<Button>())
        tapped = button->onClick.Subscribe(*this, [this] { On_Click(); });
}

// Keeps its own copies of the data and sets only the icon; marks and lines wait for
// UpdatePerkInfo.
void PerkButton::Setup(const PerksInfo& info, const PerksLevel& level, Ref<ParentPerkButton> parent) {
    myBaseInfos = info;
    myLevelInfos = level;
    if (Image* icon = myIcon.Get()) icon->sprite = level.icon;
    parentPerkButton = std::move(parent);
}

void PerkButton::UpdatePerkInfo() {
    const PerksManager* manager = PerksManager::Instance();
    const int level = manager != nullptr ? manager->GetPerkLevel(myBaseInfos.type) : 0;
    // The index must match the entry's place in perksLevels, because it is compared with the owned
    // level, which the manager uses as a position in that list.
    const int entry = myLevelInfos.index;
    isUnlocked = entry <= level;
    UpdateSelected();

    // All lines go off first, so the branches below only need to turn on those that apply, and a
    // button without a parent shows none.
    for (const Ref<GameObject>* line : {&rightLine, &leftLine, &topLine, &downLine}) Toggle(*line, false);
    const ParentPerkButton* parent = parentPerkButton.Get();
    if (parent == nullptr) return;
    const int lastLevel = static_cast<int>(myBaseInfos.perksLevels.size()) - 1;
    if (parent == this) {
        if (!isUnlocked) return;
        const int row = myBaseInfos.index;
        const int lastRow = manager != nullptr ? manager->KindCount() - 1 : 0;
        // Parents are joined vertically. With three rows, row 0 shows its lower line, row 1 both
        // and row 2 only its upper line.
        Toggle(topLine, row != 0);
        Toggle(downLine, row == 0 || row != lastRow);
        Toggle(parent->branchSide == BranchSide::Left ? leftLine : rightLine, true);
    } else if (parent->branchSide == BranchSide::Right) {
        // An owned level draws the line to the next one. At level 3 of 5, entries 2 and 3 draw
        // theirs, so the row is joined up to level 4, the next to buy; the last entry has nothing
        // to reach.
        Toggle(rightLine, isUnlocked && entry != lastLevel);
    } else {
        // A left row reads outward from its parent, so each child's line points back towards it.
        Toggle(rightLine, entry > 2 && (isUnlocked || entry == level + 1));
    }
}

void PerkButton::UpdateSelected() {
    Toggle(selectedGO, isSelected);
    Toggle(unselectedGO, !isSelected);
    Toggle(unlockedGO, isUnlocked);
}

void PerkButton::On_Click() {
    // Must come before isSelected is set: this button listens to the event too and would otherwise
    // lose its new selection.
    UnselectButtons.Raise();
    if (PerksManager* manager = PerksManager::Instance()) manager->selectedPerkButton = Ref<PerkButton>(this);
    isSelected = true;
    UpdateSelected();
    if (PerkInfosToBuyScreen* screen = PerkInfosToBuyScreen::Instance()) screen->UpdateInfos(*this);
}

void PerkButton::Unselect() {
    isSelected = false;
    UpdateSelected();
}

}  // namespace nw
