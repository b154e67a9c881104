/*
 * Keeps the level of an upgrade line and sells further levels of it. The price table sets both the
 * cost and the maximum, and the queries read the line's tables at currentLevel. DoUpgrades is the
 * purchase path: it checks the maximum, the balance and the tutorial, then pays, raises the level,
 * asks for a save and refreshes the buttons. An object without a line sells nothing here and takes
 * its values from the global upgrades.
 */
#include "Upgradable.h"

#include <algorithm>

#include "GlobalUpgrade.h"
#include "UpgradeHost.h"
#include "UpgradeScreens.h"
#include "core/base/ConsumableManager.h"
#include "core/base/SavedGame.h"
#include "services/AnalyticsManager.h"
#include "tutorial/TutorialManager.h"

namespace nw {

namespace {

// An index past either end takes the nearest entry, so a table shorter than the level keeps giving
// its last value; an empty table gives the fallback.
template <class T>
T EntryAt(const std::vector<T>& table, int index, T fallback) {
    if (table.empty()) return fallback;
    const std::size_t i = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(table.size()) - 1));
    return table[i];
}

}  // namespace

void Upgradable::VisitFields(FieldVisitor& v) {
    v("upgradesSO", upgradesSO);
    v("upgradeEffect", upgradeEffect);
}

std::string Upgradable::upgradeName() const {
    return upgradesSO ? upgradesSO->upgradesInfo.name : std::string();
}
std::string Upgradable::description() const {
    return upgradesSO ? upgradesSO->upgradesInfo.description : std::string();
}
std::vector<std::string> Upgradable::icons() const {
    return upgradesSO ? upgradesSO->upgradesInfo.icons : std::vector<std::string>{};
}
ConsumableType Upgradable::consumableType() const {
    return upgradesSO ? upgradesSO->upgradesInfo.consumableType : ConsumableType::SilverCoin;
}

std::string Upgradable::IconForLevel(int level) const {
    const std::vector<std::string> all = icons();
    // Integer division makes the bands: levels 0 to 4 use icon 0 and levels 5 to 9 use icon 1.
    return EntryAt(all, level / 5, std::string());
}

void Upgradable::Load(int level) {
    currentLevel = level;
    // Setup runs after the level is set because an override may read currentLevel, as the worker
    // hiring does.
    Setup();
}

float Upgradable::PriceOfLevel(int level) const {
    if (!upgradesSO) return 0.0f;
    const std::vector<std::int32_t>& price = upgradesSO->upgradesInfo.price;
    if (level < 0 || static_cast<std::size_t>(level) >= price.size()) return 0.0f;
    return static_cast<float>(price[static_cast<std::size_t>(level)]);
}

int Upgradable::LevelsLeft() const {
    return std::max(0, GetUpgradeMaxLevel() - currentLevel);
}

double Upgradable::PriceOfLevels(int count) const {
    const int levels = std::min(std::max(0, count), LevelsLeft());
    double sum = 0.0;
    // PriceOfLevel is virtual, so a subclass's own prices are summed here. With prices 10, 20 and
    // 40, going from level 0 to 2 costs 10 + 20.
    for (int i = 0; i < levels; ++i) sum += static_cast<double>(PriceOfLevel(currentLevel + i));
    return sum;
}

int Upgradable::AffordableLevels(double balance, int cap) const {
    const int limit = std::min(std::max(0, cap), LevelsLeft());
    double sum = 0.0;
    int levels = 0;
    while (levels < limit) {
        sum += static_cast<double>(PriceOfLevel(currentLevel + levels));
        // Levels are bought in order, so the first one that does not fit ends the count even if a
        // later one is cheaper. With prices 10, 20 and 40 and a balance of 25, the sum reaches 30
        // at the second level and the result is 1.
        if (sum > balance) break;
        ++levels;
    }
    return levels;
}

int Upgradable::LevelsToBuy(UpgradeAmount amount) const {
    const int left = LevelsLeft();
    switch (amount) {
        case UpgradeAmount::One:
            return std::min(1, left);
        case UpgradeAmount::Ten:
            return std::min(10, left);
        case UpgradeAmount::Max: {
            ConsumableManager* money = ConsumableManager::Instance();
            const double balance = money != nullptr ? money->GetConsumable(consumableType()).value : 0.0;
            return std::max(std::min(1, left), AffordableLevels(balance, left));
        }
    }
    return std::min(1, left);
}

int Upgradable::GetUpgradeMaxLevel() const {
    // Each entry but the last is the price of leaving its level, so three prices allow levels 0 to
    // 2. Without a line the result is -1, which makes CheckMaxLevel true from level 0 on.
    return upgradesSO ? static_cast<int>(upgradesSO->upgradesInfo.price.size()) - 1 : -1;
}

float Upgradable::GetCompletionRatio() const {
    const int maxLevel = GetUpgradeMaxLevel();
    // Without a line nothing has been upgraded; a line with a single entry is complete from the start.
    if (maxLevel < 0) return 0.0f;
    if (maxLevel == 0) return 100.0f;
    return static_cast<float>(currentLevel) * 100.0f / static_cast<float>(maxLevel);
}

bool Upgradable::Carries(UpgradeType type) const {
    return upgradesSO && upgradesSO->upgradesInfo.GetUpgrade(type) != nullptr;
}

float Upgradable::GetUpgradeValue(UpgradeType type) const {
    if (!upgradesSO) {
        const UpgradeHost* host = UpgradeHost::Current();
        GlobalUpgrade* global = host != nullptr ? host->GlobalUpgrades() : nullptr;
        // The global upgrade found this way carries the type and so has a line of its own, which
        // ends the recursion there.
        return global != nullptr ? global->GetUpgradableValue(type) : 1.0f;
    }
    const Upgrade* upgrade = upgradesSO->upgradesInfo.GetUpgrade(type);
    if (upgrade == nullptr) return 1.0f;
    return EntryAt(upgrade->values, currentLevel, 1.0f);
}

bool Upgradable::HasUpgradeAvailable() {
    ConsumableManager* money = ConsumableManager::Instance();
    return money != nullptr && money->GetConsumable(consumableType()).HasEnough(GetUpgradePrice());
}

void Upgradable::DoUpgrades(int count, UpgradeButton* /*button*/) {
    if (CheckMaxLevel()) return;
    // A count below 1 buys one level; ten asked for with three left buys three.
    const int levels = std::min(std::max(1, count), LevelsLeft());
    ConsumableManager* money = ConsumableManager::Instance();
    if (money == nullptr) return;
    Consumable& currency = money->GetConsumable(consumableType());
    const double price = PriceOfLevels(levels);
    if (!currency.HasEnough(price)) return;

    // Passing a gate can advance the tutorial step, so the gates wait until the balance is known
    // to cover the price.
    TutorialManager* tutorial = TutorialManager::Instance();
    if (tutorial != nullptr && tutorial->IsDuringTutorial()) {
        // Each gate reads the current step afresh: a gate that advances changes what the next one sees.
        const auto gate = [&](std::initializer_list<TutorialStepName> steps, UpgradeType needed) {
            TutorialStep* step = tutorial->CurrentStep();
            if (step == nullptr || std::find(steps.begin(), steps.end(), step->stepName) == steps.end())
                return true;
            // During a listed step, a line without the needed type refuses the whole purchase;
            // other steps pass through.
            if (!Carries(needed)) return false;
            step->ChangeStep();
            return true;
        };
        if (!gate({TutorialStepName::WoodCutting, TutorialStepName::WoodPeeling,
                   TutorialStepName::TriangleMaking},
                  UpgradeType::WorkerAmount)) {
            return;
        }
        if (!gate({TutorialStepName::SpeedUpgrade}, UpgradeType::Speed)) return;
        if (!gate({TutorialStepName::GainsUpgrade}, UpgradeType::Gains)) return;
    }

    currency.Consume(price);
    // The level rises before the save request and the refresh, so both find the new level.
    currentLevel += levels;
    if (SavedGame* save = SavedGame::Current()) save->RequestSave();
    if (UpgradeScreens* upgrades = UpgradeScreens::Current()) upgrades->UpdateAllUpgradeButtons();
    if (upgradeEffect) upgradeEffect->Play();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        // One pair of events per level, as if each had been bought alone.
        for (int i = 0; i < levels; ++i) {
            analytics->FireDesignAnalyticsEvent("Upgrade:" + upgradeName(), 1.0f);
            analytics->FireProgressionAnalyticsEvent(ProgressionStatus::Complete, "Upgrade_" + upgradeName(),
                                                     "", -1);
        }
    }
}

}  // namespace nw
