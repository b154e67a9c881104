/*
 * Drives the price icon over a locked area. Setup binds the area and its price and decides whether
 * the icon shows; from then on each fixed step turns it to the view and compares balance with
 * price until the area unlocks. Look applies the outcome to bounce and colours together, while a
 * tap only opens the area's tab and spends nothing here. The same check reports savings
 * milestones, whose keys in the persistent store keep them from repeating.
 */
#include "BuyAreaButton.h"

#include "AreaManager.h"
#include "core/base/ConsumableManager.h"
#include "core/base/NumberFormatter.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/RectTransform.h"
#include "platform/Tweens.h"
#include "progression/base/UpgradeHost.h"
#include "services/AnalyticsManager.h"
#include "ui/base/TabBar.h"

namespace nw {

void BuyAreaButton::VisitFields(FieldVisitor& v) {
    v("valueText", valueText);
    v("bg", bg);
    v("point", point);
    v("icon", icon);
    v("button", button);
    v("effect", effect);
    v("anim", anim);
    v("areaManager", areaManager);
    v("enableColor", enableColor);
    v("disableColor", disableColor);
    v("coinImage", coinImage);
    v("bounceHeight", bounceHeight, {.min = 0.0f, .max = 1000.0f});
    // The minimum keeps the bounce tween's duration above zero.
    v("bounceSeconds", bounceSeconds, {.min = 0.05f, .max = 60.0f});
}

void BuyAreaButton::Awake() {
    if (Button* control = button.Get())
        tapSubscription = control->onClick.Subscribe(*this, [this] { FocusOnArea(); });
}

void BuyAreaButton::Start() {
    consumableManager = ConsumableManager::Instance();
}

void BuyAreaButton::OnDestroy() {
    tapSubscription.Reset();
}

double BuyAreaButton::Balance() const {
    // Looks the manager up directly when Start has not cached it yet.
    ConsumableManager* money =
        consumableManager != nullptr ? consumableManager : ConsumableManager::Instance();
    if (money == nullptr || !areaInfo) return 0.0;
    return money->GetConsumable(areaInfo->priceType).value;
}

float BuyAreaButton::Price() const {
    return areaInfo ? areaInfo->price : 0.0f;
}

void BuyAreaButton::Setup(AreaManager& area) {
    areaManager = Ref<AreaManager>(&area);
    // The area info is shared, not copied, so a later change to its price shows up in Price; the
    // label text changes only through UpdateText.
    areaInfo = area.areaInfo;
    GameObject* shown = button ? &button->GetGameObject() : nullptr;
    const bool offered = area.CanStartBuilding() && !area.isUnlocked;
    if (shown != nullptr) shown->SetActive(offered);
    if (offered) UpdateText(Price());
}

void BuyAreaButton::UpdateText(float value) {
    if (TextLabel* label = valueText.Get()) label->text = NumberFormatter::Format(value, NumberFormat::Value);
}

void BuyAreaButton::ShowAreaButton() {
    if (Image* coin = coinImage.Get()) coin->SetEnabled(true);
    UpdateText(Price());
}

void BuyAreaButton::TurnOffAreaIcon() {
    // The bounce ends first, so the face is back at its resting place when the button is next
    // shown.
    StopBounce();
    if (button) button->GetGameObject().SetActive(false);
}

void BuyAreaButton::BounceOn(bool on) {
    if (Animator* animator = anim.Get()) animator->SetBool("Bounce", on);
    // The animator holds the flag for whoever reads it; the bob itself is one endless tween of the
    // button's face, started and stopped only when the flag turns.
    if (!on) {
        StopBounce();
        return;
    }
    RectTransform* face = button ? button->GetGameObject().GetComponent<RectTransform>() : nullptr;
    // A running bounce is left alone. Starting over would take a position in mid-bob as the
    // resting one, and the face would creep upwards. The negated comparison also turns away a
    // height that is not a number.
    if (bounce.IsActive() || face == nullptr || !(bounceHeight > 0.0f)) return;
    restingPosition = face->anchoredPosition;
    // Yoyo with endless loops runs each rise back down: at the default 0.45 seconds a full bob
    // takes 0.9 seconds and peaks 12 units above rest.
    bounce = GetEngine()
                 .System<Tweens>()
                 .DOAnchorPos(*face, restingPosition + Vector2(0.0f, bounceHeight), bounceSeconds)
                 .SetEase(Ease::InOutSine)
                 .SetLoops(-1, LoopType::Yoyo)
                 .SetLink(*this);
}

void BuyAreaButton::StopBounce() {
    // The resting position is only meaningful once a bounce has recorded it, so without one the
    // face must not be moved.
    if (!bounce.IsActive()) return;
    bounce.Kill();
    if (RectTransform* face = button ? button->GetGameObject().GetComponent<RectTransform>() : nullptr)
        face->anchoredPosition = restingPosition;
}

void BuyAreaButton::FocusOnArea() {
    const AreaManager* area = areaManager.Get();
    TabBar* tabs = TabBar::Current();
    if (area == nullptr || tabs == nullptr) return;
    tabs->SelectTab(area->Index(), false);
    tabs->ShowHideContent(true);
}

void BuyAreaButton::Look(bool on) {
    BounceOn(on);
    const Color colour = on ? enableColor : disableColor;
    if (Image* image = bg.Get()) image->color = colour;
    if (Image* image = point.Get()) image->color = colour;
}

void BuyAreaButton::FixedUpdate() {
    const AreaManager* area = areaManager.Get();
    // Once the area is unlocked the icon stops updating, and so do the milestone checks below.
    if (area == nullptr || area->isUnlocked) return;
    facing.Face(GetTransform());
    CheckButtons();
}

void BuyAreaButton::CheckButtons() {
    const AreaManager* area = areaManager.Get();
    if (area == nullptr) return;
    const double balance = Balance();
    // A balance equal to the price is enough.
    const bool affordable = Price() <= balance;
    const auto enableButton = [this](bool on) {
        if (Button* control = button.Get()) control->SetEnabled(on);
    };
    if (area->isBuilding) {
        const bool on = affordable && area->CanBeUnlocked();
        Look(on);
        enableButton(on);
        if (!on) {
            if (ParticleSystem* fx = effect.Get(); fx != nullptr && fx->IsPlaying()) fx->Stop();
        }
    }
    if (!area->isUnlocked) {
        Look(affordable);
        enableButton(affordable);
    }

    KeyValueStore& store = GetEngine().Store();
    // Fires at most once per key, as the stored mark outlasts this component. The mark is written
    // before the event and also when there is no analytics manager, so a milestone passed without
    // one is not reported later.
    const auto milestone = [&store](const char* key, AnalyticType type, int level) {
        if (store.GetString(key) == "true") return;
        store.SetString(key, "true");
        Debug::Log(std::string("PROG ") + key);
        if (AnalyticsManager* analytics = AnalyticsManager::Instance())
            analytics->FireOrcaAnalyticsEvent(type, level, "Level", level);
    };
    // With a price of 500, a balance of 300 reaches the half mark of 250 only; a jump from 100 to
    // 600 passes both marks of area 1 in the same call, half first.
    const double half = Price() / 2.0;
    if (area->Index() == 1) {
        if (half <= balance) milestone("L2_HalfMoneyToBuy", AnalyticType::Start, 3);
        if (affordable) milestone("L2_EnoughMoneyToBuy", AnalyticType::Complete, 3);
    } else if (area->Index() == 2) {
        // Money alone does not count here: the upgrade host must also report unlock 1, so savings
        // held before that unlock do not trigger the milestone early.
        const UpgradeHost* host = UpgradeHost::Current();
        if (host != nullptr && host->GetUnlock(1) && half <= balance)
            milestone("L3_HalfMoneyToBuy", AnalyticType::Complete, 4);
    }
}

}  // namespace nw
