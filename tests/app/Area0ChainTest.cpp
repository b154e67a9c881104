#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "GameSession.h"
#include "core/DataManager.h"
#include "core/base/ConsumableManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/LogCapture.h"
#include "production/DragWorker.h"
#include "production/Harvest.h"
#include "production/HarvestManager.h"
#include "production/ResourceFueledFacility.h"
#include "production/StorageFacility.h"
#include "progression/base/HireWorkerUpgradable.h"
#include "support/QuietSession.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

template <class T>
T& Area0(GameSession& session, const std::string& name) {
    GameObject* object = session.GetEngine().Find("Areas/Area0/" + name);
    EXPECT_NE(object, nullptr) << name;
    return *object->GetComponent<T>();
}

int BlocksHeld() {
    const std::vector<int>& blocks = DataManager::Instance()->Player_Data().blocksPerLevel;
    return std::accumulate(blocks.begin(), blocks.end(), 0);
}

// Minutes of area 0 with a few hires bought at the start, as an active player would: the palms are
// felled and grow back, the logs are stored, peeled, carried and carved, the pyramid pays; given
// wood enough, the press makes blocks up to the cap and no further.
TEST(Area0ChainTest, MinutesOfPlayRunTheWholeChainFromThePalmsToThePyramid) {
    test::TempDirectory temp;
    LogCapture log;
    GameSession session(test::QuietSession(temp.Path() / "data"));
    ASSERT_TRUE(session.Start());
    Engine& engine = session.GetEngine();
    ConsumableManager& money = *ConsumableManager::Instance();
    HarvestManager& harvest = *HarvestManager::Instance();
    StorageFacility& logs = Area0<StorageFacility>(session, "LogPile");
    StorageFacility& peeled = Area0<StorageFacility>(session, "PeeledStack");
    Facility& works = Area0<Facility>(session, "TriangleWorks");
    ResourceFueledFacility& press = Area0<ResourceFueledFacility>(session, "BlockPress");
    ASSERT_EQ(harvest.treeList.size(), 10u);
    EXPECT_EQ(logs.Max_Capacity(), 20);
    EXPECT_EQ(peeled.Max_Capacity(), 16);
    EXPECT_EQ(engine.FindObjectsOfType<LumberWorker>().size(), 1u)
        << "the first woodcutter is there at start";

    // Three more hires: a woodcutter, a peeler, a mason (the hire order of the global upgrade).
    GameObject* hireObject = engine.Find("GlobalUpgrades/HireWorkers");
    ASSERT_NE(hireObject, nullptr);
    money.silverCoin.value = 1e6;
    hireObject->GetComponent<HireWorkerUpgradable>()->DoUpgrades(3, nullptr);
    EXPECT_EQ(engine.FindObjectsOfType<LumberWorker>().size(), 2u);

    int felled = 0, regrown = 0, stored = 0, peeledIn = 0, maxBlocks = 0;
    std::vector<bool> wasFelled(harvest.treeList.size(), false);
    int lastLogs = logs.Current_Amount(), lastPeeled = peeled.Current_Amount();
    const double coinsAtStart = money.silverCoin.value;
    for (int second = 0; second < 360; ++second) {
        session.Play(1.0);
        for (std::size_t i = 0; i < harvest.treeList.size(); ++i) {
            const bool now = harvest.treeList[i]->harvested;
            if (now && !wasFelled[i]) ++felled;
            if (!now && wasFelled[i]) ++regrown;
            wasFelled[i] = now;
        }
        stored += std::max(0, logs.Current_Amount() - lastLogs);
        peeledIn += std::max(0, peeled.Current_Amount() - lastPeeled);
        lastLogs = logs.Current_Amount();
        lastPeeled = peeled.Current_Amount();
        maxBlocks = std::max(maxBlocks, BlocksHeld());
        ASSERT_GE(logs.Current_Amount(), 0);
        ASSERT_LE(logs.Current_Amount(), logs.Max_Capacity());
        ASSERT_LE(BlocksHeld(), 10) << "second " << second;
    }
    EXPECT_GT(felled, 10) << "palms fell";
    EXPECT_GT(regrown, 5) << "and grew back";
    EXPECT_GT(stored, 10) << "their logs went into the pile";
    EXPECT_GT(peeledIn, 10) << "the yard peeled into the stack";
    EXPECT_TRUE(works.HasAWorkspotFinishedWork()) << "the carriers brought wood to the masons";
    EXPECT_GT(money.silverCoin.value, coinsAtStart) << "the pyramid paid";
    EXPECT_GE(maxBlocks, 3);

    // With wood to spare (the pile topped up every second) the press fills the block stock to the
    // cap and stops there, while the yard keeps going.
    for (int second = 0; second < 240; ++second) {
        logs.AddToStorage(20.0f);
        session.Play(1.0);
        maxBlocks = std::max(maxBlocks, BlocksHeld());
        ASSERT_LE(BlocksHeld(), 10) << "second " << second;
    }
    EXPECT_TRUE(press.HasAWorkspotFinishedWork());
    EXPECT_EQ(maxBlocks, 10) << "the press made blocks up to the cap";
    EXPECT_FALSE(press.HasSpotReady(0.0f));
    EXPECT_TRUE(logs.IsFull());
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

}  // namespace
}  // namespace nw
