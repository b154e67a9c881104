#include <gtest/gtest.h>

#include <fmt/core.h>

#include "GameSession.h"
#include "areas/Area.h"
#include "areas/AreaManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "production/Facility.h"
#include "production/WorkSpot.h"
#include "support/QuietSession.h"
#include "support/TempDirectory.h"
#include "support/WholeWorld.h"
#include "support/WorldInvariants.h"

namespace nw {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers run the same world many times slower: a shorter stretch still shows memory faults.
constexpr double kGameSeconds = 10.0 * 60.0;
#else
// Four game hours: every cycle of every chain many times over, and with all three areas' chains still
// well within the test's time on one core.
constexpr double kGameSeconds = 4.0 * 3600.0;
#endif

/// What an active player does that the world waits for: fixes broken machines and builds with the
/// blocks before they reach the cap, so a chain never stops for want of a tap.
void PlayLikeAnActivePlayer(GameManager& game) {
    for (const Ref<AreaManager>& manager : game.areaManagers) {
        const Area* area = manager ? manager->area.Get() : nullptr;
        for (std::size_t f = 0; area != nullptr && f < area->facilities.size(); ++f) {
            const Facility* facility = area->facilities[f].Get();
            if (facility == nullptr) continue;
            for (const Ref<WorkSpot>& spot : facility->workSpots) {
                if (spot && spot->Is_Broken()) spot->OnTap();
            }
        }
    }
    if (DataManager* data = DataManager::Instance(); data != nullptr && game.Block_Amount() >= 9) {
        for (int& blocks : data->Player_Data().blocksPerLevel) blocks = 0;
    }
}

TEST(WorldInvariantsTest, TheWholeWorldKeepsItsInvariantsEveryFixedStep) {
    test::TempDirectory temp;
    GameSession session(test::QuietSession(temp.Path() / "data"));
    ASSERT_TRUE(session.Start());
    Engine& engine = session.GetEngine();
    GameManager* game = GameManager::Instance();
    ASSERT_NE(game, nullptr);
    test::UnlockWholeWorld(*game, true);
    for (const Ref<AreaManager>& manager : game->areaManagers) EXPECT_TRUE(manager && manager->isUnlocked);

    test::WorldInvariants invariants(engine);
    const float step = engine.Time().fixedDeltaTime;
    const auto steps = static_cast<long long>(kGameSeconds / step);
    for (long long i = 0; i < steps; ++i) {
        session.Frame(step);
        invariants.Check();
        if (i % 50 == 0) PlayLikeAnActivePlayer(*game);
        // Past a handful of problems the rest only repeats them.
        if (invariants.Problems().size() > 20) break;
    }
    EXPECT_TRUE(invariants.Problems().empty()) << invariants.ProblemText();

    // The checks looked at a world that ran.
    EXPECT_GT(invariants.LinesSeen(), 0);
    EXPECT_GT(invariants.WorkersSeen(), 5);
    EXPECT_GT(invariants.Credited(), 0.0);
    EXPECT_NEAR(engine.Time().time, kGameSeconds, 1.0);
}

}  // namespace
}  // namespace nw
