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
    return EntryAt(all, level / 5, std::string());
}

void Upgradable::Load(int level) {
    currentLevel = level;
    Setup();
}

float Upgradable::GetUpgradePrice() {
    if (!upgradesSO) return 0.0f;
    return static_cast<float>(EntryAt(upgradesSO->upgradesInfo.price, currentLevel, 0));
}

int Upgradable::GetUpgradeMaxLevel() const {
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

void Upgradable::DoUpgrade(UpgradeButton* /*button*/) {
    if (CheckMaxLevel()) return;
    ConsumableManager* money = ConsumableManager::Instance();
    if (money == nullptr) return;
    Consumable& currency = money->GetConsumable(consumableType());
    const float price = GetUpgradePrice();
    if (!currency.HasEnough(price)) return;

    TutorialManager* tutorial = TutorialManager::Instance();
    if (tutorial != nullptr && tutorial->IsDuringTutorial()) {
        // Each gate reads the current step afresh: a gate that advances changes what the next one sees.
        const auto gate = [&](std::initializer_list<TutorialStepName> steps, UpgradeType needed) {
            TutorialStep* step = tutorial->CurrentStep();
            if (step == nullptr || std::find(steps.begin(), steps.end(), step->stepName) == steps.end())
                return true;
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
    currentLevel += 1;
    if (SavedGame* save = SavedGame::Current()) save->RequestSave();
    if (UpgradeScreens* upgrades = UpgradeScreens::Current()) upgrades->UpdateAllUpgradeButtons();
    if (upgradeEffect) upgradeEffect->Play();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->FireDesignAnalyticsEvent("Upgrade:" + upgradeName(), 1.0f);
        analytics->FireProgressionAnalyticsEvent(ProgressionStatus::Complete, "Upgrade_" + upgradeName(), "",
                                                 -1);
    }
}

}  // namespace nw
