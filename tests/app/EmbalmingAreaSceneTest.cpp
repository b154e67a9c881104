#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSession.h"
#include "areas/AreaManager.h"
#include "core/GameManager.h"
#include "core/base/ConsumableManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/LogCapture.h"
#include "production/Facility.h"
#include "production/FinalFacility.h"
#include "production/LineVariants.h"
#include "production/SpawnWorker.h"
#include "production/TapToFinishWork.h"
#include "production/WorkSpot.h"
#include "support/QuietSession.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

constexpr const char* kSocket = "Areas/Area1/Socket";

// The House of Embalming bought and played for minutes: families bring bodies, every hall works
// them, the tomb pays for each sarcophagus and the families take them home.
TEST(EmbalmingAreaSceneTest, BodiesGoThroughEveryHallAndFamiliesTakeTheirSarcophagusHome) {
    test::TempDirectory temp;
    LogCapture log;
    GameSession session(test::QuietSession(temp.Path() / "data"));
    ASSERT_TRUE(session.Start());
    Engine& engine = session.GetEngine();
    GameManager* game = GameManager::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_GE(game->areaManagers.size(), 2u);
    AreaManager& area = *game->areaManagers[1];
    EXPECT_FALSE(area.isUnlocked);
    GameObject* socket = engine.Find(kSocket);
    ASSERT_NE(socket, nullptr);
    EXPECT_FALSE(socket->ActiveSelf());  // a locked area's chain does not run

    // The area's content wakes with its purchase.
    area.QuickUnlock();
    EXPECT_TRUE(socket->ActiveSelf());
    const auto facility = [&](const std::string& name) -> Facility* {
        GameObject* object = engine.Find(std::string(kSocket) + "/" + name);
        return object != nullptr ? object->GetComponent<Facility>() : nullptr;
    };
    Facility* village = facility("Village");
    FinalFacility* tomb = dynamic_cast<FinalFacility*>(facility("TombGate"));
    Facility* mourners = facility("Mourners");
    ASSERT_NE(village, nullptr);
    ASSERT_NE(tomb, nullptr);
    ASSERT_NE(mourners, nullptr);
    // Only the village's families are counted here: the landing sends none.
    mourners->autoRestart = false;
    ASSERT_NE(tomb->retrieveLine.Get(), nullptr);

    const double finalGains = game->GetBaseGains(&area, Facility::FacilityType::FinalDelivery);
    ASSERT_GT(finalGains, 0.0);
    int tombPayments = 0;
    Subscription payments = ConsumableManager::OnIncrement.Subscribe([&](ConsumableType type, double amount) {
        if (type == ConsumableType::SilverCoin && amount >= finalGains) ++tombPayments;
    });

    // The village sends its first family by itself; the player taps the houses for more.
    session.Play(10.0);
    int sent = 1;
    std::vector<TapToFinishWork*> houses;
    std::vector<WorkSpot*> houseSpots;
    for (const Ref<WorkSpot>& spot : village->workSpots) {
        if (!spot || !spot->is_Unlocked) continue;
        houseSpots.push_back(spot.Get());
        if (TapToFinishWork* tap = spot->GetGameObject().GetComponent<TapToFinishWork>())
            houses.push_back(tap);
    }
    ASSERT_EQ(houses.size(), 2u);
    for (int round = 0; round < 24; ++round) {
        for (TapToFinishWork* house : houses) {
            if (!house->workSpot->IsReady()) continue;
            house->OnTap();
            sent += 1;
        }
        session.Play(10.0);
    }
    // Left alone, the chain drains: every body is paid for and every family is home.
    session.Play(240.0);

    EXPECT_GE(sent, 6);
    EXPECT_EQ(tombPayments, sent);
    for (const char* name : {"Village", "SaltHouse", "OrgansRoom", "WrappingHall", "SarcophagusShop"}) {
        Facility* step = facility(name);
        ASSERT_NE(step, nullptr) << name;
        EXPECT_TRUE(step->HasAWorkspotFinishedWork()) << name << " never finished a cycle";
    }
    EXPECT_TRUE(tomb->retrieveLine->IsEmpty());
    EXPECT_TRUE(tomb->retrieveLine->WorkersInLine().empty());
    for (WorkSpot* house : houseSpots) {
        EXPECT_TRUE(house->IsReady()) << house->GetGameObject().name;
        const auto* client = dynamic_cast<const SpawnWorker*>(house->worker.Get());
        ASSERT_NE(client, nullptr);
        EXPECT_FALSE(client->GetGameObject().ActiveSelf());  // home and indoors
    }
    for (const char* name : {"Reception", "OrgansRoom", "WrappingHall", "SarcophagusShop"}) {
        const Facility* step = facility(name);
        const Line* line = step != nullptr ? step->deliverLine.Get() : nullptr;
        if (line == nullptr) continue;
        EXPECT_EQ(line->workerAmount, 0) << name;
    }
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

// A save that holds the area bought wakes its chain at the load, with the spots the save unlocked.
TEST(EmbalmingAreaSceneTest, ABoughtAreaLoadsRunningFromTheSave) {
    test::TempDirectory temp;
    const SessionOptions options = test::QuietSession(temp.Path() / "data");
    {
        GameSession first(options);
        ASSERT_TRUE(first.Start());
        GameManager::Instance()->areaManagers[1]->QuickUnlock();
        first.Play(1.0);
        first.Quit();
    }
    LogCapture log;
    GameSession second(options);
    ASSERT_TRUE(second.Start());
    const AreaManager& area = *GameManager::Instance()->areaManagers[1];
    EXPECT_TRUE(area.isUnlocked);
    Engine& engine = second.GetEngine();
    GameObject* socket = engine.Find(kSocket);
    ASSERT_NE(socket, nullptr);
    EXPECT_TRUE(socket->ActiveSelf());
    const double finalGains =
        GameManager::Instance()->GetBaseGains(&area, Facility::FacilityType::FinalDelivery);
    int tombPayments = 0;
    Subscription payments = ConsumableManager::OnIncrement.Subscribe([&](ConsumableType type, double amount) {
        if (type == ConsumableType::SilverCoin && amount >= finalGains) ++tombPayments;
    });
    second.Play(120.0);
    const Facility* village = engine.Find(std::string(kSocket) + "/Village")->GetComponent<Facility>();
    EXPECT_EQ(village->Worker_Amount(), 2);
    // The family the village sends by itself, and the landing's first body.
    EXPECT_GE(tombPayments, 2);
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

}  // namespace
}  // namespace nw
