#include "PrestigeSystem.h"

#include "DataManager.h"

namespace nw {

void PrestigeSystem::AddMoney(double amount) {
    if (DataManager* data = DataManager::Instance()) data->Player_Data().totalMoneyEarned += amount;
}

double PrestigeSystem::CurrentPrestigePoints() const {
    DataManager* data = DataManager::Instance();
    return data != nullptr ? data->Player_Data().prestigePoints : 0.0;
}

void PrestigeSystem::SpendPoints(float amount) {
    if (DataManager* data = DataManager::Instance()) data->Player_Data().prestigePoints += amount;
}

bool PrestigeSystem::CheckPrestigePoints(float amount) const {
    return amount <= CurrentPrestigePoints();
}

void PrestigeSystem::Prestige() {}

}  // namespace nw
