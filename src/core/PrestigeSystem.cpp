#include "PrestigeSystem.h"

#include "DataManager.h"

namespace nw {

void PrestigeSystem::AddMoney(double amount) {
    if (DataManager* data = DataManager::Instance()) data->Player_Data().totalMoneyEarned += amount;
}

}  // namespace nw
