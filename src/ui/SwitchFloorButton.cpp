/*
 * Moves the view between floor 0 and floor -1 and brings the button's look and the tab bar along.
 * A tap reaches Toggle, which picks a switch method by curFloor; either method returns at once
 * unless the other floor is the one shown. Both mark the tab bar first, then change the floor,
 * reselect a tab, repaint the button, and only then store curFloor and change the bar's theme.
 * Code run by the reselection therefore still reads the old floor from CurFloor.
 */
#include "SwitchFloorButton.h"

#include "Tab.h"
#include "TabManager.h"
#include "core/base/SavedGame.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "production/Floor.h"
#include "production/FloorManager.h"
#include "progression/base/UpgradeHost.h"

namespace nw {

namespace {
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Only alpha jumps between 0 and 1: the object stays active, and an unset group is skipped.
void ShowGroup(CanvasGroup* group, bool show) {
    if (group != nullptr) group->alpha = show ? 1.0f : 0.0f;
}
}  // namespace

void SwitchFloorButton::VisitFields(FieldVisitor& v) {
    v("button", button);
    v("icon", icon);
    v("arrowUp", arrowUp);
    v("arrowDown", arrowDown);
    v("blue", blue);
    v("surfaceSprite", surfaceSprite, {.maxLength = 256});
    v("undergroundSprite", undergroundSprite, {.maxLength = 256});
    v("canvasGroup", canvasGroup);
    v("surfaceWarning", surfaceWarning);
    v("undergroundWarning", undergroundWarning);
}

void SwitchFloorButton::Awake() {
    if (Button* target = button.Get()) tapped = target->onClick.Subscribe(*this, [this] { Toggle(); });
}

void SwitchFloorButton::OnDestroy() {
    tapped.Reset();
}

void SwitchFloorButton::Start() {
    Active(true);
}

void SwitchFloorButton::Active(bool active) {
    GetGameObject().SetActive(active);
    if (CanvasGroup* group = canvasGroup.Get()) {
        group->alpha = active ? 1.0f : 0.0f;
        group->interactable = active;
        group->blocksRaycasts = active;
    }
}

void SwitchFloorButton::Toggle() {
    if (curFloor == 0) {
        SwitchToUnderground();
    } else {
        SwitchToSurface();
    }
}

void SwitchFloorButton::MarkSwitch() {
    // The switch is not a page change: the tab bar keeps its section once.
    if (TabManager* tabs = TabManager::Instance()) tabs->MarkSwitchClick();
}

void SwitchFloorButton::AfterSwitch() {
    TabManager* tabs = TabManager::Instance();
    if (UpgradeHost* host = UpgradeHost::Current()) host->UnfocusAllFacilities();
    if (tabs != nullptr) {
        if (Tab* current = tabs->currentTab()) tabs->SelectTab(*current);
    }
}

void SwitchFloorButton::SwitchToSurface() {
    if (curFloor != -1) return;
    // Must come before the floor change and the reselection: a page change they cause would
    // otherwise reach TabManager::ChangeSection and focus a facility.
    MarkSwitch();
    if (FloorManager* floors = FloorManager::Instance()) floors->AscendFloor();
    AfterSwitch();
    if (Image* image = icon.Get()) image->sprite = surfaceSprite;
    if (Image* down = arrowDown.Get()) down->color = kWhite;
    if (Image* up = arrowUp.Get()) up->color = blue;
    curFloor = 0;
    // Comes after AfterSwitch because the selection paints the panel by the bar's old floor flag;
    // this call sets the flag and repaints.
    if (TabManager* tabs = TabManager::Instance()) tabs->ChangeColorThemeSurface();
    if (SavedGame::HapticsOn()) GetEngine().GetHaptics().Pulse(HapticType::MediumImpact);
}

void SwitchFloorButton::SwitchToUnderground() {
    if (curFloor != 0) return;
    MarkSwitch();
    FloorManager* floors = FloorManager::Instance();
    if (floors != nullptr) floors->DescendFloor();
    // Re-selecting a tab whose area has nothing down here would centre on empty ground: the first
    // area of this floor is shown instead.
    const Floor* below = floors != nullptr ? floors->CurrentFloor() : nullptr;
    TabManager* tabs = TabManager::Instance();
    const Tab* current = tabs != nullptr ? tabs->currentTab() : nullptr;
    // Jumps to the floor's first area only when the current tab's area is not on it. With tab 0
    // current and a floor that holds only area 2, tab 2 is selected; if the floor held area 0,
    // AfterSwitch would keep tab 0.
    if (below != nullptr && !below->areaManagers.empty() && below->areaManagers.front() && tabs != nullptr &&
        (current == nullptr || !below->HasArea(current->index))) {
        if (UpgradeHost* host = UpgradeHost::Current()) host->UnfocusAllFacilities();
        tabs->SelectTab(below->areaManagers.front()->Index(), true);
    } else {
        AfterSwitch();
    }
    if (Image* image = icon.Get()) image->sprite = undergroundSprite;
    // Blue marks the arrow of the floor now shown and white the other, the reverse of
    // SwitchToSurface.
    if (Image* down = arrowDown.Get()) down->color = blue;
    if (Image* up = arrowUp.Get()) up->color = kWhite;
    curFloor = -1;
    if (tabs != nullptr) tabs->ChangeColorThemeUnderground();
    if (SavedGame::HapticsOn()) GetEngine().GetHaptics().Pulse(HapticType::MediumImpact);
}

void SwitchFloorButton::ShowSurfaceWarning(bool show) {
    ShowGroup(surfaceWarning.Get(), show);
}

void SwitchFloorButton::ShowUndergroundWarning(bool show) {
    ShowGroup(undergroundWarning.Get(), show);
}

}  // namespace nw
