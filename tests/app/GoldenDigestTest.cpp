#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "GameSession.h"
#include "areas/Area.h"
#include "areas/AreaManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/PrestigeSystem.h"
#include "core/base/ConsumableManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "production/Facility.h"
#include "production/StorageFacility.h"
#include "production/WorkSpot.h"
#include "production/Worker.h"
#include "support/QuietSession.h"
#include "support/TempDirectory.h"
#include "support/WholeWorld.h"

// The default world played for ten game minutes with a fixed seed must reach exactly the stored state.
// A deliberate change of behaviour updates the stored state with:
//   NW_UPDATE_GOLDEN=1 build/default/tests/nw_app_tests --gtest_filter='GoldenDigestTest.*'
namespace nw {
namespace {

const std::filesystem::path kGoldenDirectory = std::filesystem::path(NW_SOURCE_DIR) / "tests/app/golden";

std::string PathOf(const Transform& transform) {
    std::string path = transform.GetGameObject().name;
    for (const Transform* parent = transform.Parent(); parent != nullptr; parent = parent->Parent())
        path = parent->GetGameObject().name + "/" + path;
    return path;
}

// Rounded so that the text names a state, not the last bits of a float.
std::string Rounded(double value) {
    const double rounded = std::round(value * 100.0) / 100.0;
    return fmt::format("{:.2f}", rounded == 0.0 ? 0.0 : rounded);
}

std::string EconomyState(GameSession& session) {
    std::string out;
    const ConsumableManager* money = ConsumableManager::Instance();
    const DataManager* data = DataManager::Instance();
    const GameManager* game = GameManager::Instance();
    if (money == nullptr || data == nullptr || game == nullptr) return "managers missing\n";
    out += fmt::format("balances {} {} {}\n", Rounded(money->silverCoin.value), Rounded(money->goldBar.value),
                       Rounded(money->diamond.value));
    out += fmt::format("earned {} xp {} level {} blocks {}\n", Rounded(data->Player_Data().totalMoneyEarned),
                       game->currentPlayerXP(), game->Player_Level(), game->Block_Amount());
    for (std::size_t a = 0; a < game->areaManagers.size(); ++a) {
        const AreaManager* manager = game->areaManagers[a].Get();
        if (manager == nullptr) continue;
        out += fmt::format("area {} unlocked {}\n", a, manager->isUnlocked);
        const Area* area = manager->area.Get();
        for (std::size_t f = 0; area != nullptr && f < area->facilities.size(); ++f) {
            const Facility* facility = area->facilities[f].Get();
            if (facility == nullptr) continue;
            out +=
                fmt::format(" facility {} workers {}\n", facility->facilityName, facility->Worker_Amount());
            if (const auto* storage = dynamic_cast<const StorageFacility*>(facility)) {
                out += fmt::format("  stored {} of {}\n", storage->Current_Amount(), storage->Max_Capacity());
            }
            for (const Ref<WorkSpot>& spot : facility->workSpots) {
                if (!spot) continue;
                out += fmt::format("  spot {} unlocked {} level {} broken {} progress {} resources {}\n",
                                   spot->index, spot->is_Unlocked, spot->CurrentLevel(), spot->Is_Broken(),
                                   Rounded(spot->workProgress), spot->Resource_Amount());
            }
        }
    }
    std::vector<std::string> workers;
    for (Worker* worker : session.GetEngine().FindObjectsOfType<Worker>()) {
        const Vector3 p = worker->GetTransform().Position();
        workers.push_back(fmt::format("worker {} state {} at {} {} {}\n", PathOf(worker->GetTransform()),
                                      static_cast<int>(worker->CurrentState()), Rounded(p.x), Rounded(p.y),
                                      Rounded(p.z)));
    }
    // Sorted by path, so the order objects are stored in does not matter.
    std::sort(workers.begin(), workers.end());
    for (const std::string& line : workers) out += line;
    return out;
}

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

/// Plays ten game minutes with a fixed seed as a player who fixes every broken machine within a second,
/// and compares the state reached with the stored one. With `ascendAtSecond`, the player ascends then,
/// at a price of 100 per point.
void ExpectStoredState(const std::string& goldenName, bool wholeWorld, int ascendAtSecond = -1) {
    test::TempDirectory temp;
    SessionOptions options = test::QuietSession(temp.Path() / "data");
    options.seed = 2024;
    GameSession session(options);
    ASSERT_TRUE(session.Start());
    if (wholeWorld) {
        GameManager* game = GameManager::Instance();
        ASSERT_NE(game, nullptr);
        test::UnlockWholeWorld(*game, false);
    }
    for (int second = 0; second < 600; ++second) {
        if (second == ascendAtSecond) {
            PrestigeSystem* prestige = PrestigeSystem::Instance();
            ASSERT_NE(prestige, nullptr);
            prestige->prestigePointPrice = 100.0f;
            prestige->AddMoney(0.0);
            prestige->Prestige();
        }
        session.Play(1.0);
        for (WorkSpot* spot : session.GetEngine().FindObjectsOfType<WorkSpot>()) {
            if (spot->Is_Broken()) spot->OnTap();
        }
    }
    std::string state = EconomyState(session);
    if (ascendAtSecond >= 0) {
        const PlayerData& record = DataManager::Instance()->Player_Data();
        state +=
            fmt::format("prestige points {} previous run {} ascensions {}\n", Rounded(record.prestigePoints),
                        Rounded(record.prestigePointsInPreviousRun), record.statistics.ascensions);
    }
    const std::string digest = fmt::format("digest {:016x}\n", Fnv1a(state));
    const std::filesystem::path file = kGoldenDirectory / goldenName;

    if (const char* update = std::getenv("NW_UPDATE_GOLDEN"); update != nullptr && *update == '1') {
        std::ofstream(file, std::ios::binary) << digest << state;
        GTEST_SKIP() << "stored a new golden state in " << file;
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << "no stored state at " << file;
    std::stringstream stored;
    stored << in.rdbuf();
    const std::string expected = stored.str();
    ASSERT_EQ(expected.substr(0, digest.size()), digest) << "the state reached:\n" << state;
}

TEST(GoldenDigestTest, TenMinutesOfTheDefaultWorldReachTheStoredState) {
    ExpectStoredState("DefaultSceneTenMinutes.txt", false);
}

// Every area bought with the spots it starts with: every chain kind of the world in one digest.
TEST(GoldenDigestTest, TenMinutesOfTheWholeWorldReachTheStoredState) {
    ExpectStoredState("WholeWorldTenMinutes.txt", true);
}

// Five minutes, an ascension, and five minutes of the run after it.
TEST(GoldenDigestTest, AnAscensionHalfwayThroughTenMinutesReachesTheStoredState) {
    ExpectStoredState("DefaultSceneWithOneAscension.txt", false, 300);
}

}  // namespace
}  // namespace nw
