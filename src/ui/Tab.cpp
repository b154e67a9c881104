/*
 * Turns taps on one tab into selections at its TabManager, and draws the tab's number, padlock and
 * scale. Setup stores the owner that the click handlers need; without one a click does nothing.
 * The selection itself lives in the manager, which calls Unselect and Select back on its tabs, so
 * those two only change the scale.
 */
#include "Tab.h"

#include <string>

#include "TabManager.h"
#include "base/TabScroll.h"
#include "core/base/SavedGame.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Haptics.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"
#include "platform/Tweens.h"
#include "progression/UpgradesManager.h"
#include "tutorial/TutorialManager.h"

namespace nw {

namespace {
constexpr float kSelectedScale = 1.3f;
constexpr float kScaleSeconds = 0.3f;
}  // namespace

void Tab::VisitFields(FieldVisitor& v) {
    v("pyramidIcon", pyramidIcon);
    v("tabBG", tabBG);
    v("numberText", numberText);
    v("unlocked", unlocked);
    v("content", content);
    v("isGlobal", isGlobal);
    v("index", index);
    v("canSelectTab", canSelectTab);
    v("button", button);
}

void Tab::Awake() {
    if (Button* tap = button.Get()) {
        // isGlobal is read at each tap rather than here, because CreateNewTab sets it only after
        // the tab has been instantiated.
        clicked = tap->onClick.Subscribe(*this, [this] {
            if (isGlobal) {
                OnClickGlobal();
            } else {
                OnClick();
            }
        });
    }
}

TabScroll* Tab::tabScroll() const {
    return tabScroll_.Get();
}

void Tab::AssignTabScroll(TabScroll& scroll) {
    tabScroll_ = Ref<TabScroll>(&scroll);
}

void Tab::Setup(int tabIndex, TabManager& tabManager, bool isUnlocked) {
    index = tabIndex;
    manager = Ref<TabManager>(&tabManager);
    // The global tab leaves before its label or icon is written; CreateNewTab puts a plus sign in
    // the label afterwards.
    if (isGlobal) {
        unlocked = true;
        return;
    }
    unlocked = isUnlocked;
    if (TextLabel* number = numberText.Get()) number->text = std::to_string(index + 1);
    if (unlocked) return;
    if (Image* icon = pyramidIcon.Get()) {
        icon->sprite = tabManager.lockSprite;
        icon->color = Color{1.0f, 1.0f, 1.0f, 1.0f};
    }
    // Replaces the number written above: index 2 shows 3 when unlocked, and a blank with the
    // padlock when locked.
    if (TextLabel* number = numberText.Get()) number->text = " ";
}

void Tab::Unlock() {
    unlocked = true;
    if (TabManager* owner = manager.Get()) {
        if (Image* icon = pyramidIcon.Get()) icon->sprite = owner->pyramidSprite;
    }
    if (TextLabel* number = numberText.Get()) number->text = std::to_string(index + 1);
}

void Tab::OnClick() {
    TabManager* owner = manager.Get();
    if (owner == nullptr) return;
    const TutorialManager* tutorial = TutorialManager::Instance();
    if (tutorial != nullptr && tutorial->IsDuringTutorial() && !canSelectTab) return;
    if (UpgradesManager* upgrades = UpgradesManager::Instance()) upgrades->HideGlobalUpgrades();
    // HideTabs keeps this tab current, so once the bar is down the next tap finds tabsUp false,
    // goes on to SelectTab and raises the bar again.
    if (owner->currentTab() == this && owner->tabsUp) {
        owner->HideTabs();
        return;
    }
    owner->SelectTab(*this);
    if (SavedGame::HapticsOn()) GetEngine().GetHaptics().Pulse(HapticType::MediumImpact);
}

void Tab::OnClickGlobal() {
    TabManager* owner = manager.Get();
    // canSelectTab counts here even outside a tutorial, unlike in OnClick.
    if (owner == nullptr || !canSelectTab) return;
    if (UpgradesManager* upgrades = UpgradesManager::Instance()) upgrades->ShowGlobalUpgrades();
    owner->SelectTab(*this);
}

void Tab::Select() {
    ScaleContent(kSelectedScale);
}

void Tab::Unselect() {
    ScaleContent(1.0f);
}

void Tab::ScaleContent(float scale) {
    RectTransform* scaled = content.Get();
    if (scaled == nullptr) return;
    // A quick reselect turns the running scale around instead of racing it.
    Tweens& tweens = GetEngine().System<Tweens>();
    tweens.KillTweensOf(&scaled->GetTransform());
    // Runs on unscaled time, so the tab still changes size while the game's time is held.
    tweens.DOScale(scaled->GetTransform(), scale, kScaleSeconds).SetUpdate(true);
}

}  // namespace nw
