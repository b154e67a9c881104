/*
 * Two upgrade buttons that write their value text differently: each goes through the line's
 * upgrades, keeps those of one type and prints the current value beside the next, or the current
 * value alone at the maximum. They rely on currentLevel and levelsShown as UpdateUpgradeText has
 * just set them. With no line or no matching upgrade the label is emptied.
 */
#include "UpgradeButtonVariants.h"

#include <fmt/format.h>

#include <optional>
#include <string>

#include "core/base/ConsumableManager.h"
#include "platform/EnumNames.h"
#include "platform/TextLabel.h"

namespace nw {

namespace {

/// Entry `level` of a value table, or nothing where the table ends.
std::optional<float> Entry(const Upgrade& upgrade, int level) {
    if (level < 0 || static_cast<std::size_t>(level) >= upgrade.values.size()) return std::nullopt;
    return upgrade.values[static_cast<std::size_t>(level)];
}

/// A number in the float's own short form; "-" for a missing one.
std::string Plain(std::optional<float> number) {
    return number ? fmt::format("{}", *number) : std::string("-");
}

std::optional<float> Times(float factor, std::optional<float> number) {
    // A missing entry stays missing through the multiplication, so it ends up as a dash and not as
    // a number.
    if (!number) return std::nullopt;
    return factor * *number;
}

}  // namespace

void Mafia_UpgradeButton::UpdateValueTxt() {
    const Upgradable* shown = upgradable.Get();
    std::string text;
    if (shown != nullptr && shown->upgradesSO) {
        const ConsumableManager* money = ConsumableManager::Instance();
        // Without a ConsumableManager the table entries are shown unscaled; with a base rate of 2,
        // an entry of 1.5 is shown as 3.
        const float rate = money != nullptr ? money->BaseRateValue() : 1.0f;
        const bool atMax = shown->CheckMaxLevel();
        for (const Upgrade& upgrade : shown->upgradesSO->upgradesInfo.upgrades) {
            if (upgrade.type != UpgradeType::Quantitative) continue;
            const std::string now = Plain(Times(rate, Entry(upgrade, currentLevel)));
            if (atMax) {
                text += fmt::format("Rate: <color=#A5DCFF>{} {} </color>\n", now, upgrade.aditionalValueText);
            } else {
                text += fmt::format("Rate: {} > <color=#A5DCFF> {} {} </color>\n", now,
                                    Plain(Times(rate, Entry(upgrade, NextShownLevel()))),
                                    upgrade.aditionalValueText);
            }
        }
    }
    SetText(valueText, text);
}

void Storage_UpgradeButton::UpdateValueTxt() {
    const Upgradable* shown = upgradable.Get();
    std::string text;
    if (shown != nullptr && shown->upgradesSO) {
        const bool atMax = shown->CheckMaxLevel();
        for (const Upgrade& upgrade : shown->upgradesSO->upgradesInfo.upgrades) {
            if (upgrade.type != UpgradeType::Capacity) continue;
            // The label is the type's own name from EnumName, not the upgrade's name from the
            // asset.
            const std::string_view name = EnumName(upgrade.type);
            if (atMax) {
                text += fmt::format("{}: <color=#A5DCFF>{} {} </color>\n", name,
                                    Plain(Entry(upgrade, currentLevel)), upgrade.aditionalValueText);
            } else {
                // With three levels shown at level 4, this compares entries 4 and 7; if the table
                // ends at entry 6, the second is a dash.
                text += fmt::format("{}: {} > <color=#A5DCFF> {} {} </color>\n", name,
                                    Plain(Entry(upgrade, currentLevel)),
                                    Plain(Entry(upgrade, NextShownLevel())), upgrade.aditionalValueText);
            }
        }
    }
    SetText(valueText, text);
}

}  // namespace nw
