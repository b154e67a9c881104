/*
 * Turns the money earned in a run into prestige points and carries out the ascension that grants
 * them. AddMoney raises the totals in the player record and recounts the points on offer; Prestige
 * adds those points to the balance, resets the run through the data manager and hands over to a
 * scene load. The balance and totals live in DataManager's player record, so without a data
 * manager these methods change nothing there and count zero points.
 */
#include "PrestigeSystem.h"

#include <cmath>

#include <fmt/core.h>

#include "DataManager.h"
#include "core/base/GlobalValues.h"
#include "core/base/Rounding.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/FieldVisitor.h"
#include "progression/PerksManager.h"
#include "ui/LoadingScreen.h"

namespace nw {

void PrestigeSystem::VisitFields(FieldVisitor& v) {
    v("prestigePointPrice", prestigePointPrice);
    v("spendingPoints", spendingPoints);
    v("prestigePointToGet", prestigePointToGet);
    v("moneyAmountToTriggerTapToSpeed", moneyAmountToTriggerTapToSpeed);
}

DataManager* PrestigeSystem::Data() const {
    return DataManager::Instance();
}

void PrestigeSystem::Start() {
    if (!(std::isfinite(prestigePointPrice) && prestigePointPrice > 0.0f)) {
        Debug::LogWarning(
            fmt::format("PrestigeSystem: prestigePointPrice {} is not a positive number; no "
                        "prestige points can be earned",
                        prestigePointPrice));
    }
    // This count runs before the total is cleared, so the log line below reports the points for
    // the old total; the second count then brings them to 0.
    CalculatePoints();
    if (!doingPrestige.Get()) return;
    if (DataManager* data = Data()) data->Player_Data().totalMoneyEarned = 0.0;
    Debug::Log(fmt::format("Voce desbloqueou {:g}", prestigePointToGet));
    CalculatePoints();
}

// One point costs price times the current multiplier, and halves round to the even number: at
// price 100 and multiplier 2, earning 500 gives 2.5, so 2 points, while 700 gives 3.5, so 4. A
// cost that is zero, negative or not finite yields 0 points.
float PrestigeSystem::PointsFor(double earned, float price) {
    const double perPoint = static_cast<double>(price) * static_cast<double>(GlobalValues::currentMultiplier);
    if (!(std::isfinite(perPoint) && perPoint > 0.0)) return 0.0f;
    return static_cast<float>(SaturateToInt32(RoundHalfToEven(earned / perPoint)));
}

void PrestigeSystem::CalculatePoints() {
    const DataManager* data = Data();
    prestigePointToGet =
        PointsFor(data != nullptr ? data->Player_Data().totalMoneyEarned : 0.0, prestigePointPrice);
    if (PerksManager* perks = PerksManager::Instance()) {
        perks->UpdateUI();
        perks->CheckButtonsForTutorial();
    }
}

void PrestigeSystem::AddMoney(double amount) {
    if (DataManager* data = Data()) {
        PlayerData& record = data->Player_Data();
        record.totalMoneyEarned += amount;
        record.statistics.lifetimeMoneyEarned += amount;
    }
    CalculatePoints();
}

double PrestigeSystem::CurrentPrestigePoints() const {
    const DataManager* data = Data();
    return data != nullptr ? data->Player_Data().prestigePoints : 0.0;
}

// The amount is signed: -5 takes 5 points from the balance and adds 5 to the spent statistic,
// while a positive amount raises the balance and leaves the statistic alone.
void PrestigeSystem::SpendPoints(float amount) {
    DataManager* data = Data();
    if (data == nullptr) return;
    PlayerData& record = data->Player_Data();
    record.prestigePoints += amount;
    if (amount < 0.0f) record.statistics.prestigePointsSpent += -static_cast<double>(amount);
}

bool PrestigeSystem::CheckPrestigePoints(float amount) const {
    return amount <= CurrentPrestigePoints();
}

void PrestigeSystem::Prestige() {
    DataManager* data = Data();
    if (data == nullptr) {
        Debug::LogWarning("PrestigeSystem: no data manager in the scene; the ascension is not made");
        return;
    }
    // A second ascend while the first is still handing over would grant the points twice.
    if (data->HandingOver()) return;
    doingPrestige.Set(true);
    PlayerData& record = data->Player_Data();
    record.prestigePoints += prestigePointToGet;
    record.prestigePointsInPreviousRun = prestigePointToGet;
    record.statistics.ascensions += 1;
    data->PrestigeReset();
    // With a loading screen present, this method starts no load itself; the direct load is the
    // fallback.
    if (LoadingScreen* loading = LoadingScreen::Current()) {
        loading->OpenAnimation();
        return;
    }
    Debug::LogWarning("PrestigeSystem: no loading screen; the game scene reloads at once");
    GetEngine().LoadScene(0);
}

}  // namespace nw
