/*
 * Draws an upgradable on its button and passes taps on to it as purchases. Setup binds the
 * upgradable, and UpdateUpgradeText copies its level, currency and price into the button's fields,
 * from which the labels, icon, bar and colours are then drawn. The value text is a separate
 * virtual step that depends on those fields, so it runs after they are set. On_Click leaves paying
 * and its checks to the upgradable's DoUpgrades; the colours and canBuy describe the state at the
 * last redraw.
 */
#include "UpgradeButton.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <vector>

#include "core/base/ConsumableManager.h"
#include "core/base/Library.h"
#include "core/base/NumberFormatter.h"
#include "core/base/SavedGame.h"
#include "platform/Button.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Haptics.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"

namespace nw {

namespace {

constexpr Color kFallbackGrey{0.55f, 0.55f, 0.55f, 1.0f};
constexpr Color kFallbackGreen{0.30f, 0.75f, 0.35f, 1.0f};

Color Grey() {
    const Library* library = Library::Instance();
    return library != nullptr ? library->greyColor : kFallbackGrey;
}

std::string AsValue(double number) {
    return NumberFormatter::Format(number, NumberFormat::Value);
}

/// Entry `level` of a value table as a value, or "-" where the table ends.
std::string ValueAt(const Upgrade& upgrade, int level) {
    // Unlike GetUpgradeValue, which holds on to the last entry, the text shows a dash past the
    // end, so a short table is visible on the button.
    if (level < 0 || static_cast<std::size_t>(level) >= upgrade.values.size()) return "-";
    return AsValue(upgrade.values[static_cast<std::size_t>(level)]);
}

void SetColor(const Ref<Image>& image, Color color) {
    if (Image* target = image.Get()) target->color = color;
}

}  // namespace

void UpgradeButton::VisitFields(FieldVisitor& v) {
    v("upgradable", upgradable);
    v("button", button);
    v("rectTransform", rectTransform);
    v("priceText", priceText);
    v("tittleText", tittleText);
    v("levelText", levelText);
    v("valueText", valueText);
    v("buyPriceText", buyPriceText);
    v("myIcon", myIcon);
    v("outline", outline);
    v("upgradeButtonImage", upgradeButtonImage);
    v("buyButtonImage", buyButtonImage);
    v("buyButton", buyButton);
    v("activeColor", activeColor);
    v("barController", barController);
    v("lockedUpgrade", lockedUpgrade);
}

void UpgradeButton::Awake() {
    // The main button and the lock panel's button share one handler; what a tap buys is up to the
    // upgradable's DoUpgrades.
    if (Button* target = button.Get()) clicked = target->onClick.Subscribe(*this, [this] { On_Click(); });
    if (Button* target = buyButton.Get())
        buyClicked = target->onClick.Subscribe(*this, [this] { On_Click(); });
}

void UpgradeButton::SetText(const Ref<TextLabel>& label, const std::string& text) {
    TextLabel* target = label.Get();
    if (target != nullptr && target->text != text) target->text = text;
}

void UpgradeButton::Setup(Upgradable& shown) {
    // Comparing with the bound upgradable keeps a repeated Setup from logging the same problems
    // again, while the redraw happens each time.
    if (upgradable.Get() != &shown) {
        upgradable = Ref<Upgradable>(&shown);
        ReportProblems();
    }
    UpdateUpgradeText();
}

void UpgradeButton::ReportProblems() const {
    std::vector<std::string> problems;
    const auto missing = [&](const char* field, bool absent) {
        if (absent) problems.push_back(fmt::format("no {}", field));
    };
    missing("priceText", !priceText);
    missing("levelText", !levelText);
    missing("valueText", !valueText);
    missing("myIcon", !myIcon);
    const Upgradable* shown = upgradable.Get();
    std::string asset = "(none)";
    if (shown != nullptr && shown->upgradesSO) {
        const UpgradesInfo& info = shown->upgradesSO->upgradesInfo;
        asset = shown->upgradesSO->name.empty() ? info.name : shown->upgradesSO->name;
        if (info.icons.empty()) problems.emplace_back("no icons");
        // With fewer than two prices the maximum level is 0 or lower, so there is nothing to buy.
        if (info.price.size() < 2) problems.push_back(fmt::format("{} prices", info.price.size()));
        for (std::size_t i = 0; i < info.upgrades.size(); ++i) {
            // Extra values pass unreported; a table with 8 values for 10 prices would show a dash
            // at levels 8 and 9.
            if (info.upgrades[i].values.size() < info.price.size()) {
                problems.push_back(fmt::format("upgrades[{}] has {} values for {} prices", i,
                                               info.upgrades[i].values.size(), info.price.size()));
            }
        }
    } else if (shown != nullptr) {
        problems.emplace_back("no upgrade line");
    }
    if (problems.empty()) return;
    Debug::LogWarning(fmt::format("Upgrade button '{}' showing asset '{}': {}; drawn plainly where missing.",
                                  GetGameObject().Path(), asset, fmt::join(problems, ", ")));
}

void UpgradeButton::UpdateUpgradeText() {
    Upgradable* shown = upgradable.Get();
    if (shown == nullptr) return;
    currentLevel = shown->GetUpgradeLevel();
    consumableType = shown->consumableType();
    const bool atMax = shown->CheckMaxLevel();
    // With Ten chosen at level 3 and four levels left, levelsShown is 4, the price is the sum of
    // those four and the label reads "LV 3 +4".
    levelsShown = shown->LevelsToBuy(buyAmount);
    currentPrice = static_cast<float>(shown->PriceOfLevels(levelsShown));

    if (Image* icon = myIcon.Get()) {
        const std::string sprite = shown->IconForLevel(currentLevel);
        if (icon->sprite != sprite) icon->sprite = sprite;
    }
    // Overrides read currentLevel, and levelsShown through NextShownLevel, so both must be fresh
    // by now.
    UpdateValueTxt();
    if (BarController* bar = barController.Get()) {
        bar->LightBarSlices(static_cast<float>(currentLevel), atMax);
        bar->SetBarLevel(currentLevel);
    }
    if (atMax) {
        SetMaxLevel();
    } else {
        SetText(priceText, AsValue(currentPrice));
        SetText(levelText, levelsShown > 1 ? fmt::format("LV {} +{}", currentLevel, levelsShown)
                                           : fmt::format("LV {}", currentLevel));
        maxLevel = false;
    }

    ConsumableManager* money = ConsumableManager::Instance();
    const double balance = money != nullptr ? money->GetConsumable(consumableType).value : 0.0;
    // For Max, LevelsToBuy gives at least one level while any is left, so a shown price may still
    // exceed the balance.
    const bool affordable = !atMax && levelsShown > 0 && currentPrice <= balance;
    SetColor(upgradeButtonImage, affordable ? activeColor : Grey());

    const bool unlocked = shown->IsUpgradableUnlocked();
    // A locked upgradable starts at false here; the unlock price below decides instead.
    canBuy = unlocked ? affordable : false;
    if (GameObject* lock = lockedUpgrade.Get()) {
        // The panel should be active exactly while locked, so an active state equal to unlocked
        // means it is wrong and needs a switch.
        if (lock->ActiveSelf() == unlocked) lock->SetActive(!unlocked);
    }
    if (!unlocked) {
        // A locked spot is bought with silver coins, whatever its line's currency.
        const int unlockPrice = shown->UpgradablePrice();
        const bool canUnlock = money != nullptr && money->silverCoin.HasEnough(unlockPrice);
        canBuy = canUnlock;
        SetText(buyPriceText, AsValue(unlockPrice));
        SetColor(buyButtonImage, canUnlock ? activeColor : Grey());
    }
    shown->Check();
}

void UpgradeButton::UpdateValueTxt() {
    const Upgradable* shown = upgradable.Get();
    if (shown == nullptr || !shown->upgradesSO) {
        SetText(valueText, "");
        return;
    }
    const UpgradesInfo& info = shown->upgradesSO->upgradesInfo;
    const bool atMax = shown->CheckMaxLevel();
    // At level 3 with four levels shown, next is 7; with one level or none shown it is the level
    // after the current one.
    const int next = NextShownLevel();
    std::string text;
    for (std::size_t i = 0; i < info.upgrades.size(); ++i) {
        if (info.onlyShowFirstUpgradeInfo && i > 0) break;
        const Upgrade& upgrade = info.upgrades[i];
        if (atMax) {
            text += fmt::format("{}: \n <color=#A5DCFF>{} {} </color>\n", upgrade.name,
                                ValueAt(upgrade, currentLevel), upgrade.aditionalValueText);
        } else {
            text += fmt::format("{}: \n {} ><color=#A5DCFF> {} {} </color>\n", upgrade.name,
                                ValueAt(upgrade, currentLevel), ValueAt(upgrade, next),
                                upgrade.aditionalValueText);
        }
    }
    SetText(valueText, text);
}

Color UpgradeButton::ActiveColor() const {
    const Library* library = Library::Instance();
    return library != nullptr ? library->greenColor : kFallbackGreen;
}

void UpgradeButton::On_Click() {
    Upgradable* shown = upgradable.Get();
    if (shown == nullptr) return;
    // Comparing the level before and after tells whether the purchase went through, since
    // DoUpgrades returns nothing; a refused tap gives no pulse. The amount is worked out again
    // rather than taken from levelsShown, because the balance may have changed since the last
    // redraw.
    const int before = shown->GetUpgradeLevel();
    shown->DoUpgrades(shown->LevelsToBuy(buyAmount), this);
    if (shown->GetUpgradeLevel() != before && SavedGame::HapticsOn())
        GetEngine().GetHaptics().Pulse(HapticType::MediumImpact);
}

void UpgradeButton::ToggleHighlight(bool on) {
    if (Image* frame = outline.Get()) frame->GetGameObject().SetActive(on);
}

void UpgradeButton::SetMaxLevel() {
    SetText(levelText, "MAX");
    SetText(priceText, "-");
    // UpdateUpgradeText clears the flag again when it draws an upgradable below its maximum.
    maxLevel = true;
}

void UpgradeButton::SetBuyAmount(UpgradeAmount amount) {
    if (buyAmount == amount) return;
    buyAmount = amount;
    // Before an upgradable is bound this draws nothing, and the stored amount applies from the
    // first Setup on.
    UpdateUpgradeText();
}

}  // namespace nw
