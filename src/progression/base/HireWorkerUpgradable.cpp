/*
 * Turns hire levels into workers: loading a level replays the hires from 0 up to it, while a
 * purchase hires just for the levels it added.
 */
#include "HireWorkerUpgradable.h"

#include "UpgradeHost.h"
#include "platform/Debug.h"

namespace nw {

void HireWorkerUpgradable::Hire(int level) {
    if (!workerHireUpgradesSO) return;
    const auto& order = workerHireUpgradesSO->workersOrder;
    if (level < 0 || static_cast<std::size_t>(level) >= order.size()) {
        Debug::LogWarning("No worker is listed for hire level " + std::to_string(level) + ".");
        return;
    }
    if (UpgradeHost* host = UpgradeHost::Current())
        host->AddNewWorker(order[static_cast<std::size_t>(level)].type);
}

void HireWorkerUpgradable::Setup() {
    for (int level = 0; level <= currentLevel; ++level) Hire(level);
}

void HireWorkerUpgradable::DoUpgrades(int count, UpgradeButton* button) {
    const int before = currentLevel;
    Upgradable::DoUpgrades(count, button);
    // A refused purchase leaves the level as it was and hires nobody; going from 2 to 4 hires for
    // 3 and 4.
    for (int level = before + 1; level <= currentLevel; ++level) Hire(level);
}

}  // namespace nw
