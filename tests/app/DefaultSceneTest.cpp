#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameSession.h"
#include "areas/AreaManager.h"
#include "core/GameManager.h"
#include "core/base/ConsumableManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/LogCapture.h"
#include "production/Facility.h"
#include "support/QuietSession.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

Facility* Area0Facility(GameSession& session, const std::string& name) {
    GameObject* object = session.GetEngine().Find("Areas/Area0/" + name);
    return object != nullptr ? object->GetComponent<Facility>() : nullptr;
}

TEST(DefaultSceneTest, TwoMinutesHeadlessEarnInTheFirstAreaAndEveryStepCycles) {
    test::TempDirectory temp;
    SessionOptions options = test::QuietSession(temp.Path() / "data");
    LogCapture log;
    GameSession session(options);
    ASSERT_TRUE(session.Start());
    GameManager* game = GameManager::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(game->areaManagers.empty());

    // A final spot does not mark its facility's first cycle, so the final step's payments are counted.
    const double finalGains =
        game->GetBaseGains(game->areaManagers[0].Get(), Facility::FacilityType::FinalDelivery);
    ASSERT_GT(finalGains, 0.0);
    int finalPayments = 0;
    Subscription payments = ConsumableManager::OnIncrement.Subscribe([&](ConsumableType type, double amount) {
        if (type == ConsumableType::SilverCoin && amount >= finalGains) ++finalPayments;
    });
    session.Play(120.0);

    EXPECT_GT(session.Earned(), 0.0);
    EXPECT_EQ(session.EarnedPerMinute().size(), 2u);
    // The log pile is a storage and works no cycles itself; the lumber workers fill it.
    for (const char* name : {"PeelingYard", "PeeledStack", "TriangleWorks", "BlockPress"}) {
        Facility* facility = Area0Facility(session, name);
        ASSERT_NE(facility, nullptr) << name;
        EXPECT_TRUE(facility->HasAWorkspotFinishedWork()) << name << " never finished a cycle";
    }
    // More payments than final spots: each spot serves again after paying.
    const Facility* site = Area0Facility(session, "PyramidSite");
    ASSERT_NE(site, nullptr);
    EXPECT_GT(finalPayments, static_cast<int>(site->workSpots.size()));
    const std::string report = session.Report();
    EXPECT_NE(report.find("per minute"), std::string::npos) << report;
    EXPECT_NE(report.find("Timber Landing: unlocked: LogPile 1/1"), std::string::npos) << report;
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

}  // namespace
}  // namespace nw
