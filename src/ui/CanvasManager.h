#pragma once

#include <vector>

#include "base/HeadsUpDisplay.h"
#include "core/base/Singleton.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/TemplateRef.h"

namespace nw {

class AreaManager;
class Button;
class BuyNewPyramid;
class FeedbackText;
class Popup;
class RectTransform;
class TextLabel;

/// The heads-up display: the coin balance and its income, the block stock, the floating gain texts
/// from a pool, the settings popup behind the gear button, and the popup that sells an area.
class CanvasManager : public Singleton<CanvasManager>, public HeadsUpDisplay {
    NW_COMPONENT(CanvasManager)
public:
    static constexpr int kPooledTexts = 5;
    /// The size of the suffix in "12.3K", a little under the digits'.
    static constexpr float kSuffixFontSize = 40.0f;

    /// Redraws the coins and refreshes every upgrade button; runs on every currency change.
    void UpdateMoneyText();
    /// Redraws the blocks, red while the stock is full.
    void UpdateBlockText();
    /// Redraws the money earned over the last minute.
    void UpdateIncomeText();

    /// Floats "+value" up from the feedback point.
    void ShowFeedbackText(double value);
    void CreateFeedbackText();
    /// A text from the pool placed at the feedback point, or a new one when all are rising; null
    /// when the scene names no template.
    FeedbackText* GetFeedbackText();
    void StoreFeedbackText(FeedbackText& text) override;

    /// Opens the purchase popup on that area.
    void ActivatePyramidPopup(AreaManager& area);
    /// Closes the purchase popup, if it is open.
    void ClosePyramidPopup();
    /// The popup that sells an area; null when the scene names none.
    BuyNewPyramid* PyramidPopup() const;
    /// The area whose purchase popup was asked for last, while it is open.
    AreaManager* PyramidPopupArea() const;
    /// Called when workers are hired; nothing on the display depends on the worker count.
    void UpdateWorkerText() override;

    int PooledTexts() const { return static_cast<int>(feedbackTextStack.size()); }
    int CreatedTexts() const { return createdTexts; }
    double LastFeedbackValue() const { return lastFeedbackValue; }
    int FeedbackTexts() const { return feedbackTexts; }
    int BlockTextRefreshes() const { return blockTextRefreshes; }
    int workerTextRefreshes = 0;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    FeedbackText* CreateFeedbackTextUnder(Transform* parent);

    Ref<TextLabel> moneyText;
    Ref<TextLabel> blocksText;
    Ref<TextLabel> incomeText;
    TemplateRef feedbackTextPrefab;
    Ref<RectTransform> feedbackTextParent;
    Ref<RectTransform> pointFeedbackText;
    Ref<Button> settingsButton;
    Ref<Popup> settingsPopup;
    Ref<Button> settingsCloseButton;
    Ref<BuyNewPyramid> buyNewPyramid;

    std::vector<Ref<FeedbackText>> feedbackTextStack;
    Ref<AreaManager> pyramidPopupArea;
    int createdTexts = 0;
    double lastFeedbackValue = 0.0;
    int feedbackTexts = 0;
    int blockTextRefreshes = 0;
    double shownIncome = -1.0;
    Subscription cleanedSubscription;
    Subscription valueSubscription;
    Subscription settingsSubscription;
    Subscription closeSubscription;
};

}  // namespace nw
