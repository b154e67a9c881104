/*
 * Keeps the heads-up display in step with the game: the coins are redrawn on currency events, the
 * income when its figure differs from the one shown, and the blocks on request. Floating gain
 * texts come from a stack filled in Start; one is popped, placed at the feedback point and given
 * its value, and it returns through StoreFeedbackText. The purchase popup is tracked together with
 * the area it was last opened for. Subscriptions made in Awake capture this object and are
 * released in OnDestroy.
 */
#include "CanvasManager.h"

#include "areas/AreaManager.h"
#include "areas/BuyNewPyramid.h"
#include "base/FeedbackText.h"
#include "core/base/ConsumableManager.h"
#include "core/base/NumberFormatter.h"
#include "core/base/PlayerProgress.h"
#include "platform/Button.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/SceneLoader.h"
#include "platform/TextLabel.h"
#include "progression/Popup.h"
#include "progression/base/UpgradeScreens.h"

namespace nw {

namespace {

const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

void CanvasManager::VisitFields(FieldVisitor& v) {
    v("moneyText", moneyText);
    v("blocksText", blocksText);
    v("incomeText", incomeText);
    v("feedbackTextPrefab", feedbackTextPrefab);
    v("feedbackTextParent", feedbackTextParent);
    v("pointFeedbackText", pointFeedbackText);
    v("settingsButton", settingsButton);
    v("settingsPopup", settingsPopup);
    v("settingsCloseButton", settingsCloseButton);
    v("buyNewPyramid", buyNewPyramid);
}

void CanvasManager::Awake() {
    valueSubscription = ConsumableManager::OnValueChanged.Subscribe(*this, [this] { UpdateMoneyText(); });
    // Laundered money floats up like any other gain.
    cleanedSubscription = ConsumableManager::OnMoneyCleaned.Subscribe(
        *this, [this](double amount) { ShowFeedbackText(amount); });
    if (Button* gear = settingsButton.Get()) {
        settingsSubscription = gear->onClick.Subscribe(*this, [this] {
            // The popup is looked up at each click, not captured at Awake, so a click with no
            // popup does nothing.
            if (Popup* popup = settingsPopup.Get()) popup->Show();
        });
    }
    if (Button* close = settingsCloseButton.Get()) {
        closeSubscription = close->onClick.Subscribe(*this, [this] {
            if (Popup* popup = settingsPopup.Get()) popup->Hide();
        });
    }
}

void CanvasManager::Start() {
    CreateFeedbackText();
    UpdateMoneyText();
    UpdateBlockText();
    UpdateIncomeText();
}

void CanvasManager::Update() {
    // The figure moves at most once a second; the text is redrawn only then.
    const PlayerProgress* progress = PlayerProgress::Current();
    // shownIncome starts at -1, so even an income of 0 counts as new and is drawn here if
    // PlayerProgress was not there yet at Start.
    if (progress != nullptr && progress->IncomePerMinute() != shownIncome) UpdateIncomeText();
}

void CanvasManager::OnDestroy() {
    cleanedSubscription.Reset();
    valueSubscription.Reset();
    settingsSubscription.Reset();
    closeSubscription.Reset();
    Singleton::OnDestroy();
}

void CanvasManager::UpdateMoneyText() {
    if (TextLabel* label = moneyText.Get()) {
        const ConsumableManager* money = ConsumableManager::Instance();
        const double coins = money != nullptr ? money->silverCoin.value : 0.0;
        label->text = NumberFormatter::Format(coins, NumberFormat::Value, false, kSuffixFontSize);
    }
    // Runs even without a money label, because what the buttons can afford depends on the balance
    // and not on the text.
    if (UpgradeScreens* screens = UpgradeScreens::Current()) screens->MarkButtonsStale();
}

void CanvasManager::UpdateBlockText() {
    // Counts requests, not redraws: it rises even when the label or the progress is missing.
    ++blockTextRefreshes;
    TextLabel* label = blocksText.Get();
    const PlayerProgress* progress = PlayerProgress::Current();
    if (label == nullptr || progress == nullptr) return;
    label->text =
        NumberFormatter::Format(progress->Block_Amount(), NumberFormat::Value, false, kSuffixFontSize);
    label->color = progress->IsBlocksAtMaxCapacity() ? kRed : kWhite;
}

void CanvasManager::UpdateIncomeText() {
    TextLabel* label = incomeText.Get();
    const PlayerProgress* progress = PlayerProgress::Current();
    if (label == nullptr || progress == nullptr) return;
    // Set only when the text is really drawn, since Update compares against it to decide on the
    // next redraw.
    shownIncome = progress->IncomePerMinute();
    label->text = "+" + NumberFormatter::Format(shownIncome, NumberFormat::Value) + " /min";
}

// Creates one text from the template and links it back to this manager. The text is not put in the
// pool; that is left to the caller.
FeedbackText* CanvasManager::CreateFeedbackTextUnder(Transform* parent) {
    if (feedbackTextPrefab.IsEmpty()) return nullptr;
    GameObject* object = SceneLoader::Instantiate(GetEngine(), feedbackTextPrefab.name, parent);
    FeedbackText* text = object != nullptr ? object->GetComponent<FeedbackText>() : nullptr;
    // Reached both when nothing was instantiated and when the object lacks the component; only the
    // second leaves an object behind, which is destroyed so that it does not stay in the scene.
    if (text == nullptr) {
        if (object != nullptr) {
            Debug::LogError("The feedback text template " + feedbackTextPrefab.name + " has no FeedbackText");
            GetEngine().Destroy(*object);
        }
        // One clear line is enough: every later gain would say the same.
        feedbackTextPrefab.name.clear();
        return nullptr;
    }
    text->manager = Ref<Component>(this);
    ++createdTexts;
    return text;
}

void CanvasManager::CreateFeedbackText() {
    Transform* parent = feedbackTextParent ? &feedbackTextParent->GetTransform() : &GetTransform();
    for (int i = 0; i < kPooledTexts; ++i) {
        // Failed creations are left out, so the pool holds only usable texts and may start with
        // fewer than kPooledTexts.
        if (FeedbackText* text = CreateFeedbackTextUnder(parent)) feedbackTextStack.emplace_back(text);
    }
}

FeedbackText* CanvasManager::GetFeedbackText() {
    FeedbackText* text = nullptr;
    // Takes the newest entry and drops those whose reference has become null: with A below a dead
    // entry, the dead one is popped, then A is returned and the pool is empty.
    while (text == nullptr && !feedbackTextStack.empty()) {
        text = feedbackTextStack.back().Get();
        feedbackTextStack.pop_back();
    }
    // The pool is used up. The extra text joins it once stored, so a burst of gains can leave more
    // than five there.
    if (text == nullptr) text = CreateFeedbackTextUnder(&GetTransform());
    if (text == nullptr) return nullptr;
    const RectTransform* point = pointFeedbackText.Get();
    // A pooled text may still sit where its last flight ended, so anchors and position are set on
    // each hand-out. Without a feedback point it stays where it is.
    if (RectTransform* rect = text->rect.Get(); rect != nullptr && point != nullptr) {
        rect->anchorMin = point->anchorMin;
        rect->anchorMax = point->anchorMax;
        rect->anchoredPosition = point->anchoredPosition;
    }
    return text;
}

void CanvasManager::StoreFeedbackText(FeedbackText& text) {
    // A text stored twice could be handed out for two gains at once, the second overwriting the
    // first, so a text already in the pool is ignored.
    for (const Ref<FeedbackText>& pooled : feedbackTextStack) {
        if (pooled.Get() == &text) return;
    }
    feedbackTextStack.emplace_back(&text);
}

void CanvasManager::ShowFeedbackText(double value) {
    // The value and the count are recorded before a text is sought, so they are right even when
    // none can be shown.
    lastFeedbackValue = value;
    ++feedbackTexts;
    if (FeedbackText* text = GetFeedbackText()) text->SetFeedbackText(static_cast<float>(value));
}

void CanvasManager::ActivatePyramidPopup(AreaManager& area) {
    pyramidPopupArea = Ref<AreaManager>(&area);
    BuyNewPyramid* popup = buyNewPyramid.Get();
    if (popup == nullptr) return;
    // The popup gets its area before it is activated, so it never appears with the previous one.
    popup->Setup(area);
    popup->GetGameObject().SetActive(true);
}

BuyNewPyramid* CanvasManager::PyramidPopup() const {
    return buyNewPyramid.Get();
}

void CanvasManager::ClosePyramidPopup() {
    // Forgotten before the popup closes, so code that runs during the closing already finds no
    // area.
    pyramidPopupArea = {};
    if (BuyNewPyramid* popup = buyNewPyramid.Get()) popup->ClosePopup();
}

// Judges by the popup object's own active flag. The remembered area itself stays set after a
// purchase, until the next opening or ClosePyramidPopup.
AreaManager* CanvasManager::PyramidPopupArea() const {
    // A purchase closes the popup from inside it.
    if (const BuyNewPyramid* popup = buyNewPyramid.Get();
        popup != nullptr && !popup->GetGameObject().ActiveSelf())
        return nullptr;
    return pyramidPopupArea.Get();
}

void CanvasManager::UpdateWorkerText() {
    // Kept as the facilities' hook: nothing on the display shows the worker count yet.
    ++workerTextRefreshes;
}

}  // namespace nw
