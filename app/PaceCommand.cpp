/*
 * Plays the game unattended with a fixed buying policy and prints how fast it progresses. RunPace
 * starts a GameSession in a scratch folder and repeats one round: play a short step, tap what
 * needs tapping, try to build or buy the next area, then spend coins on the cheapest purchases
 * unless it is saving for that area. Prices, levels and balances are read from the game's own
 * objects each time, so the loop itself carries little more than timers and a purchase count.
 */
#include "PaceCommand.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/core.h>
#include <unistd.h>

#include "GameSession.h"
#include "areas/Area.h"
#include "areas/AreaBuilder.h"
#include "areas/AreaManager.h"
#include "areas/BuyNewPyramid.h"
#include "core/GameManager.h"
#include "core/base/AreaInfo.h"
#include "core/base/ConsumableManager.h"
#include "core/base/WorkSpotsValues.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "production/Facility.h"
#include "production/TapToFinishWork.h"
#include "production/WorkSpot.h"
#include "progression/base/GlobalUpgrade.h"
#include "ui/CanvasManager.h"

namespace nw {

namespace {

// The defaults mean "nothing found": a null pointer, and an infinite price that any finite offer
// beats. The pointer is borrowed from the scene.
struct Purchase {
    Upgradable* upgradable = nullptr;
    std::string name;
    double price = std::numeric_limits<double>::infinity();
};

/// The next area to buy, or null when every area is unlocked.
AreaManager* NextLockedArea(GameManager& game) {
    // List order decides; a later area is not considered while an earlier one is still locked.
    for (const Ref<AreaManager>& manager : game.areaManagers) {
        if (manager && !manager->isUnlocked) return manager.Get();
    }
    return nullptr;
}

double AreaPrice(const AreaManager& manager) {
    return manager.areaInfo ? static_cast<double>(manager.areaInfo->price) : 0.0;
}

/// The cheapest purchase payable in silver coins, among the global upgrades and the spots of every
/// unlocked area (a locked spot only when it is the next one to buy).
Purchase CheapestPurchase(GameManager& game) {
    Purchase best;
    // Keeps the lowest price seen. The strict comparison lets the first of two equal offers win,
    // so a global upgrade goes before a spot at the same price, and a NaN price is never taken.
    const auto consider = [&best](Upgradable& upgradable, std::string name, double price) {
        if (upgradable.consumableType() != ConsumableType::SilverCoin || !(price < best.price)) return;
        best = Purchase{&upgradable, std::move(name), price};
    };
    if (GlobalUpgrade* global = game.globalUpgrade.Get()) {
        for (const Ref<Upgradable>& ref : global->globalUpgradesArray) {
            Upgradable* upgradable = ref.Get();
            if (upgradable == nullptr || upgradable->CheckMaxLevel()) continue;
            consider(*upgradable, upgradable->GetGameObject().name, upgradable->GetUpgradePrice());
        }
    }
    const WorkSpotsValues* values = game.GetWorkSpotsValues();
    for (const Ref<AreaManager>& manager : game.areaManagers) {
        if (!manager || !manager->isUnlocked || !manager->area) continue;
        for (const Ref<Facility>& ref : manager->area->facilities) {
            Facility* facility = ref.Get();
            if (facility == nullptr) continue;
            for (const Ref<WorkSpot>& spotRef : facility->workSpots) {
                WorkSpot* spot = spotRef.Get();
                if (spot == nullptr || !spot->upgradesSO) continue;
                const std::string name = fmt::format("{} spot {}", facility->facilityName, spot->index + 1);
                if (!spot->IsUpgradableUnlocked()) {
                    // Spots open in index order. With 2 workers and 1 unlock pending, only index 3
                    // is on offer.
                    if (spot->index != facility->Worker_Amount() + facility->PendingUnlocks()) continue;
                    // Opening a spot has a price of its own, asked from the facility; the upgrade
                    // price below applies once it is open.
                    consider(*spot, name + " (new)", facility->GetWorkerSpotPrice(values, spot->index));
                } else if (!spot->CheckMaxLevel()) {
                    consider(*spot, name, spot->GetUpgradePrice());
                }
            }
        }
    }
    return best;
}

void FixBrokenMachines(Engine& engine) {
    for (WorkSpot* spot : engine.FindObjectsOfType<WorkSpot>()) {
        // Stands in for the player's tap, without which a broken machine stays broken.
        if (spot->Is_Broken()) spot->OnTap();
    }
}

/// A tap on every house that sends a client when tapped.
void TapHouses(Engine& engine) {
    for (TapToFinishWork* house : engine.FindObjectsOfType<TapToFinishWork>()) {
        if (house->GetGameObject().ActiveInHierarchy()) house->OnTap();
    }
}

/// The run's own data folder, emptied before and removed after: a pacing run never meets a save.
class ScratchFolder {
public:
    // The process id gives runs side by side separate folders, and clearing first removes what an
    // earlier process with the same id left.
    ScratchFolder()
        : path_(std::filesystem::temp_directory_path() / fmt::format("nilework-pace-{}", ::getpid())) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ~ScratchFolder() {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string ClockText(const Engine& engine) {
    // Drops the fraction: 125.9 s reads "  2:05".
    const int whole = static_cast<int>(engine.Time().unscaledTime);
    return fmt::format("{:>3}:{:02}", whole / 60, whole % 60);
}

/// Buys the area through its purchase popup, as a tap on its buy control would; true when it opened.
bool BuyThroughPopup(CanvasManager& hud, BuyNewPyramid& popup, AreaManager& area) {
    // CanBeBought and On_Click take no area, so the popup has to be opened for this one first.
    hud.ActivatePyramidPopup(area);
    if (popup.CanBeBought()) popup.On_Click();
    // Closed here only if the purchase did not go through, so that a refused popup is not left
    // open.
    if (!area.isUnlocked) hud.ClosePyramidPopup();
    return area.isUnlocked;
}

}  // namespace

int RunPace(const PaceOptions& options, std::ostream& out) {
    // Declared before the session and so destroyed after it: the folder is removed once the
    // session has let go of its store and log.
    const ScratchFolder data;
    SessionOptions sessionOptions;
    sessionOptions.dataDirectory = data.Path();
    sessionOptions.assetDirectory = options.assetDirectory;
    sessionOptions.seed = options.seed;
    sessionOptions.completeIntro = true;
    sessionOptions.logToStderr = false;
    GameSession session(sessionOptions);
    if (!session.Start()) {
        out << "The game did not start; see the log in " << data.Path().string() << "\n";
        return 1;
    }
    Engine& engine = session.GetEngine();
    GameManager* game = GameManager::Instance();
    ConsumableManager* money = ConsumableManager::Instance();
    CanvasManager* hud = CanvasManager::Instance();
    BuyNewPyramid* popup = hud != nullptr ? hud->PyramidPopup() : nullptr;
    // The popup is null whenever the canvas manager is, so `hud` needs no test of its own.
    if (game == nullptr || money == nullptr || popup == nullptr) {
        out << "The main scene has no game manager, currencies or area purchase popup.\n";
        return 1;
    }
    int purchases = 0;
    double minutesLeft = options.minutes;
    double sinceHouseTaps = 0.0;
    double nextMinute = 1.0;
    while (minutesLeft > 1e-9) {
        // The last step is shortened to what is left: with 0.05 minutes to go it is at most 3 s.
        const double step = std::min(options.decisionSeconds, minutesLeft * 60.0);
        session.Play(step);
        minutesLeft -= step / 60.0;
        FixBrokenMachines(engine);
        sinceHouseTaps += step;
        // Zero or less turns house taps off. Taps happen only between steps, so an interval of 12
        // s with 5 s steps gives a tap every 15 s.
        if (options.houseTapSeconds > 0.0 && sinceHouseTaps + 1e-9 >= options.houseTapSeconds) {
            TapHouses(engine);
            sinceHouseTaps = 0.0;
        }
        AreaManager* next = NextLockedArea(*game);
        // A builder starts as soon as the area before is bought, from the popup's own control.
        if (next != nullptr && next->areaBuilder && !next->isBuilding && next->CanStartBuilding()) {
            hud->ActivatePyramidPopup(*next);
            popup->StartBuilding();
            hud->ClosePyramidPopup();
            // Asks the area whether building began, since the popup may have declined.
            if (next->isBuilding)
                out << fmt::format("{}  started building area {}\n", ClockText(engine), next->Index());
        }
        const double areaPrice = next != nullptr ? AreaPrice(*next) : 0.0;
        // BuyThroughPopup comes last because it acts on the game; the tests before it keep the
        // popup shut when the area is out of reach.
        if (next != nullptr && money->silverCoin.HasEnough(areaPrice) && next->CanBeUnlocked() &&
            BuyThroughPopup(*hud, *popup, *next)) {
            out << fmt::format("{}  bought area {} for {:.0f}\n", ClockText(engine), next->Index(),
                               areaPrice);
            // Goes straight to the next round, which looks up the area that follows; a minute line
            // due now is printed in a later round.
            continue;
        }
        // Within reach, the next area is all the player saves for.
        const std::vector<double>& earned = session.EarnedPerMinute();
        // Income is the last whole minute's earnings. During the first minute it is 0, which rules
        // out saving.
        const double income = earned.empty() ? 0.0 : earned.back();
        // With saveMinutes at 5 and an income of 200, an area costing up to 1000 stops other
        // purchases.
        const bool saving = next != nullptr && income > 0.0 && areaPrice <= options.saveMinutes * income;
        // Buy while something fits the budget; past it, save for the area.
        for (int i = 0; i < 64 && !saving; ++i) {
            const Purchase cheapest = CheapestPurchase(*game);
            if (cheapest.upgradable == nullptr || !money->silverCoin.HasEnough(cheapest.price)) break;
            // With saveShare at 0.1 and an area at 5000, nothing above 500 is bought. As this is
            // the cheapest offer, the others would not fit either. Without a next area there is no
            // such limit.
            if (next != nullptr && cheapest.price > options.saveShare * areaPrice) break;
            const double before = money->silverCoin.value;
            cheapest.upgradable->DoUpgrades(1, nullptr);
            // A drop in coins is the proof of purchase; without this test a refused offer would be
            // picked again and counted.
            if (!(money->silverCoin.value < before)) break;  // refused: look again next time
            ++purchases;
        }
        const double minutes = engine.Time().unscaledTime / 60.0;
        if (minutes + 1e-9 >= nextMinute) {
            const std::vector<double>& perMinute = session.EarnedPerMinute();
            out << fmt::format("{}  coins {:>10.0f}  earned last minute {:>9.0f}  purchases {}\n",
                               ClockText(engine), money->silverCoin.value,
                               perMinute.empty() ? 0.0 : perMinute.back(), purchases);
            // Moves to the next whole minute after the present time: at 3.2 the next line is due
            // at 4, and skipped minutes are not made up.
            nextMinute = std::floor(minutes) + 1.0;
        }
    }
    out << session.Report();
    session.Quit();
    return 0;
}

}  // namespace nw
