/*
 * Runs one offer from amount to payout. SetOfflineGains works out both currencies, raises the
 * offering flag and starts the opening animation; the accept button leads to CloseAnimation, which
 * pays through CreditOffer and then fades the screen out while its elements are taken apart. The
 * flag ties these steps together: it is what makes an offer payable, and paying clears it.
 */
#include "OfflineGains.h"

#include "PrestigeSystem.h"
#include "core/base/ConsumableManager.h"
#include "core/base/NumberFormatter.h"
#include "core/base/Rounding.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/FieldVisitor.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Material.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"
#include "platform/Tweens.h"
#include "tutorial/TutorialManager.h"

namespace nw {

namespace {

constexpr std::string_view kMainTexture = "_MainTex";

}  // namespace

void OfflineGains::VisitFields(FieldVisitor& v) {
    v("textureMaterial", textureMaterial);
    v("acceptButton", acceptButton);
    v("valueText", valueText);
    v("secondValueText", secondValueText);
    v("canvasGroup", canvasGroup);
    v("tweenableElements", tweenableElements);
    v("waitTime", waitTime, FieldLimits{.min = 0.0});
    v("valueGained", valueGained);
    v("secondValueGained", secondValueGained);
}

void OfflineGains::Awake() {
    if (Button* button = acceptButton.Get()) {
        acceptTapped = button->onClick.Subscribe(*this, [this] { CloseAnimation(); });
    }
}

void OfflineGains::FixedUpdate() {
    if (!textureMaterial) return;
    const Vector2 offset = textureMaterial->GetTextureOffset(kMainTexture);
    textureMaterial->SetTextureOffset(kMainTexture, offset + Vector2(kTextureScrollStep));
}

void OfflineGains::SetOfflineGains(float amount) {
    valueGained = SaturateToInt32(amount);
    // The gold is drawn from the whole coins, not from the raw amount: 100 coins bring between 800
    // and 1100 gold.
    const float factor = GetEngine().GetRandom().Range(kMinGoldFactor, kMaxGoldFactor);
    secondValueGained = SaturateToInt32(factor * static_cast<float>(valueGained));
    if (TextLabel* label = valueText.Get())
        label->text = NumberFormatter::Format(amount, NumberFormat::Value);
    if (TextLabel* label = secondValueText.Get()) {
        label->text = NumberFormatter::Format(secondValueGained, NumberFormat::Value);
    }
    // An empty offer also clears the flag, so a later CreditOffer pays nothing.
    if (valueGained <= 0) {
        offering = false;
        GetGameObject().SetActive(false);
        return;
    }
    // Active first: the object's tasks only run while it is.
    GetGameObject().SetActive(true);
    if (CanvasGroup* group = canvasGroup.Get()) group->alpha = 1.0f;
    offering = true;
    // A new offer can arrive while an earlier animation is still running; stopping it keeps two
    // from driving the same elements.
    StopAllCoroutines();
    StartCoroutine(OpenAnimation());
}

Task OfflineGains::OpenAnimation() {
    // Every part waits hidden for its turn instead of showing until the animation reaches it.
    ElementAnimation::HideAll(tweenableElements);
    co_await WaitSeconds{kOpenDelaySeconds};
    co_await ElementAnimation::BuildUp(GetEngine(), tweenableElements, ElementAnimation::Rest::Upright,
                                       waitTime);
}

bool OfflineGains::CreditOffer() {
    // A second tap while the screen closes must not pay the offer twice.
    if (!offering) return false;
    offering = false;
    if (ConsumableManager* money = ConsumableManager::Instance()) {
        money->silverCoin.Increment(valueGained);
        money->goldBar.Increment(secondValueGained);
    }
    // Only the coins count towards prestige earnings; the gold does not.
    if (PrestigeSystem* prestige = PrestigeSystem::Instance()) prestige->AddMoney(valueGained);
    return true;
}

void OfflineGains::CloseAnimation() {
    if (!CreditOffer()) return;

    StopAllCoroutines();
    Tweens& tweens = GetEngine().System<Tweens>();
    // Without a canvas group a plain delay of the same length takes the fade's place, so the
    // completion step still runs and deactivates the object.
    TweenHandle fade =
        canvasGroup ? tweens.DOFade(*canvasGroup.Get(), 0.0f, kFadeSeconds) : tweens.Delay(kFadeSeconds);
    fade.SetDelay(kFadeDelaySeconds).SetLink(*this).OnComplete([this] {
        ReleaseTutorial();
        GetGameObject().SetActive(false);
    });
    StartCoroutine(CloseElements());
}

// Both this task and the fade's completion release the tutorial. The completion deactivates the
// object, and tasks only run while it is active, so this one may never reach its last line.
Task OfflineGains::CloseElements() {
    // The group's fade is this screen's own: it hides the screen when it ends.
    co_await ElementAnimation::TakeApart(GetEngine(), nullptr, tweenableElements, waitTime);
    ReleaseTutorial();
}

void OfflineGains::ReleaseTutorial() {
    if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->ToggleTutorialTrigger(true);
}

}  // namespace nw
