/*
 * Runs the popup through which a locked area is bought or its construction is started. Setup
 * stores the area and shows its price, then Refresh, repeated by Update, derives canBeBought and
 * offersStart and draws the controls from them. The tap handlers test the area again before
 * acting, because those flags are only as fresh as the last Refresh. Opening and closing both go
 * through Fade, whose end either hands the canvas group back to Refresh or hides the popup.
 */
#include "BuyNewPyramid.h"

#include <fmt/core.h>

#include "AreaBuilder.h"
#include "AreaManager.h"
#include "camera_input/CameraController.h"
#include "core/base/ConsumableManager.h"
#include "core/base/NumberFormatter.h"
#include "core/base/SavedGame.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Haptics.h"
#include "platform/Tweens.h"
#include "tutorial/TutorialManager.h"
#include "ui/base/TabBar.h"

namespace nw {

namespace {

Consumable* WalletFor(const AreaManager& area) {
    ConsumableManager* money = ConsumableManager::Instance();
    if (money == nullptr || !area.areaInfo) return nullptr;
    return &money->GetConsumable(area.areaInfo->priceType);
}

double PriceOf(const AreaManager& area) {
    return area.areaInfo ? area.areaInfo->price : 0.0;
}

// PriceOf gives 0 for an area without areaInfo, which must not read as a price the player can
// meet; the null wallet and the areaInfo test both stop that.
bool CanPay(const AreaManager& area) {
    const Consumable* wallet = WalletFor(area);
    return wallet != nullptr && area.areaInfo && wallet->HasEnough(PriceOf(area));
}

void SetShown(const Ref<Button>& control, bool shown) {
    if (Button* button = control.Get()) button->GetGameObject().SetActive(shown);
}

void Pulse(Engine& engine) {
    if (SavedGame::HapticsOn()) engine.GetHaptics().Pulse(HapticType::MediumImpact);
}

}  // namespace

void BuyNewPyramid::VisitFields(FieldVisitor& v) {
    v("priceText", priceText);
    v("canvasGroup", canvasGroup);
    v("buttonBg", buttonBg);
    v("enableColor", enableColor);
    v("disableColor", disableColor);
    v("buyButton", buyButton);
    v("startBuildingButton", startBuildingButton);
    v("blocksText", blocksText);
}

// Subscribed here rather than in OnEnable, so the handlers last while the popup is hidden and
// shown again; OnDestroy drops them.
void BuyNewPyramid::Awake() {
    if (Button* buy = buyButton.Get())
        buySubscription = buy->onClick.Subscribe(*this, [this] { On_Click(); });
    if (Button* start = startBuildingButton.Get())
        startSubscription = start->onClick.Subscribe(*this, [this] { StartBuilding(); });
}

void BuyNewPyramid::OnDestroy() {
    buySubscription.Reset();
    startSubscription.Reset();
}

AreaManager* BuyNewPyramid::CurrentArea() const {
    return currentArea.Get();
}

void BuyNewPyramid::OnEnable() {
    if (CanvasGroup* group = canvasGroup.Get()) {
        group->alpha = 0.0f;
        group->interactable = false;
    }
    Fade(1.0f, true, false);
}

void BuyNewPyramid::Setup(AreaManager& area) {
    currentArea = Ref<AreaManager>(&area);
    if (TextLabel* label = priceText.Get())
        label->text = NumberFormatter::Format(PriceOf(area), NumberFormat::Value);
    // Forgetting the last text makes Refresh write the label for the new area even when its counts
    // give the same string.
    shownBlocks.clear();
    // Opened again while it was closing: it stays, and fades back in.
    if (fading && GetGameObject().ActiveInHierarchy()) Fade(1.0f, true, false);
    Refresh();
}

void BuyNewPyramid::Update() {
    Refresh();
}

void BuyNewPyramid::Refresh() {
    const AreaManager* area = currentArea.Get();
    // False for a missing area too, so every dereference below that stands behind locked has an
    // area to work on.
    const bool locked = area != nullptr && !area->isUnlocked;
    canBeBought = locked && CanPay(*area) && area->CanBeUnlocked();
    offersStart = locked && area->areaBuilder && area->CanStartBuilding() && !area->isBuilding;
    if (Image* bg = buttonBg.Get()) bg->color = canBeBought ? enableColor : disableColor;
    if (Button* buy = buyButton.Get()) buy->interactable = canBeBought;
    SetShown(startBuildingButton, offersStart);
    if (TextLabel* label = blocksText.Get()) {
        const bool building = locked && area->areaBuilder && area->isBuilding;
        label->GetGameObject().SetActive(building);
        if (building) {
            std::string text = fmt::format("Blocks {}/{}", area->blocksDelivered, area->blocksNeeded);
            // This runs every frame during construction, so the label is assigned only when a
            // count has changed the text.
            if (text != shownBlocks) label->text = shownBlocks = std::move(text);
        }
    }
    // While it fades the fade decides; afterwards the group takes taps only when it has one to take.
    if (CanvasGroup* group = canvasGroup.Get(); group != nullptr && !fading)
        group->interactable = canBeBought || offersStart;
}

void BuyNewPyramid::On_Click() {
    AreaManager* area = currentArea.Get();
    if (area == nullptr || area->isUnlocked || !canBeBought) return;
    // Another purchase this frame may have spent what the last look saw: the balance is asked again.
    Consumable* wallet = WalletFor(*area);
    const double price = PriceOf(*area);
    if (wallet == nullptr || !area->CanBeUnlocked() || !wallet->HasEnough(price)) {
        // Redraws at once, so the buy control shows the refusal instead of staying lit until the
        // next Update.
        Refresh();
        return;
    }
    wallet->Consume(price);
    area->FullUnlock();
    if (TabBar* tabs = TabBar::Current()) tabs->UnlockTab(area->Index());
    // Requested after both the payment and the unlock, so the save is not asked for with only one
    // of them done.
    if (SavedGame* save = SavedGame::Current()) save->RequestSave();
    ClosePopup();
    Pulse(GetEngine());
}

void BuyNewPyramid::StartBuilding() {
    AreaManager* area = currentArea.Get();
    if (area == nullptr || area->isUnlocked || area->isBuilding || !area->areaBuilder ||
        !area->CanStartBuilding())
        return;
    area->StartBuilding();
    if (SavedGame* save = SavedGame::Current()) save->RequestSave();
    Refresh();
    Pulse(GetEngine());
}

void BuyNewPyramid::ClosePopup() {
    if (!GetGameObject().ActiveInHierarchy()) return;
    // Taps are cut off before the fade starts, and Refresh does not turn them back on because it
    // leaves the group alone while fading is set.
    if (CanvasGroup* group = canvasGroup.Get()) group->interactable = false;
    Fade(0.0f, false, true);
}

// Replaces any running fade, so opening and closing never pull the alpha in two directions.
// Without a canvas group there is nothing to animate, and the end step runs immediately inside
// this call.
void BuyNewPyramid::Fade(float alpha, bool interactableAtEnd, bool hideAtEnd) {
    fade.Kill();
    fading = true;
    // The end step can run after this component has gone, so it holds a Ref and tests it instead
    // of using this.
    const Ref<BuyNewPyramid> self(this);
    const auto finish = [self, interactableAtEnd, hideAtEnd] {
        if (!self) return;
        // Cleared before Refresh, which would otherwise skip the group and leave it closed to
        // taps.
        self->fading = false;
        if (interactableAtEnd) self->Refresh();
        if (!hideAtEnd) return;
        const TutorialManager* tutorial = TutorialManager::Instance();
        if (CameraController* camera = CameraController::Instance();
            camera != nullptr && (tutorial == nullptr || !tutorial->IsDuringTutorial()))
            camera->ToggleCameraControl(true);
        self->GetGameObject().SetActive(false);
    };
    CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) {
        finish();
        return;
    }
    // Unscaled: the popup opens and closes while a tutorial holds the game's time still.
    fade = GetEngine()
               .System<Tweens>()
               .DOFade(*group, alpha, kFadeSeconds)
               .SetUpdate(true)
               .SetLink(*this)
               .OnComplete(finish);
}

}  // namespace nw
