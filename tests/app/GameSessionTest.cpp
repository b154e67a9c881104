/*
 * Starts whole game sessions on a scratch data folder, plays them for some game seconds and checks
 * what they leave in the save, in the managers and in the text report. The fixture gives each test
 * its own folder, and sessions that share it stand for successive runs by one player. A session
 * takes up the save of the one before it, so the earlier one has to end before the next can start.
 * The managers are reached through their Instance functions and are read here only while a session
 * is running.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <fmt/core.h>

#include <filesystem>

#include <fmt/core.h>

#include "GameSession.h"
#include "areas/Area.h"
#include "areas/AreaManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/base/ConsumableManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/LogCapture.h"
#include "production/Facility.h"
#include "production/StorageFacility.h"
#include "production/WorkSpot.h"
#include "support/QuietSession.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

class GameSessionTest : public ::testing::Test {
protected:
    // Must stay above dataDirectory, whose initialiser calls temp.Path(); members are built in the
    // order they are declared. Sessions are locals of the test bodies, so they are gone before the
    // folder object is destroyed.
    test::TempDirectory temp;
    std::filesystem::path dataDirectory = temp.Path() / "data";

    // Every call names the same folder, which is how two sessions in one test come to share a
    // save.
    SessionOptions Options(bool completeIntro) const {
        SessionOptions options = test::QuietSession(dataDirectory);
        options.completeIntro = completeIntro;
        return options;
    }
};

TEST_F(GameSessionTest, DefaultSceneLoadsAndASecondRunRestoresTheSave) {
    // The carriers start at once, so the first two seconds may already earn a little.
    double held = 0.0;
    {
        // The inner block destroys this session before the second one opens the folder, which
        // admits one session at a time.
        GameSession first(Options(true));
        ASSERT_TRUE(first.Start());
        first.Play(2.0);
        ConsumableManager::Instance()->silverCoin.Increment(1234.0);
        // Taken after the increment and before Quit, while the manager is still in use. It is
        // later compared with ==, so the save has to give back the very same double.
        held = ConsumableManager::Instance()->silverCoin.value;
        first.Quit();
    }
    // Masking with perms::all keeps the nine read, write and execute bits. The result must be
    // owner read and write alone, so group and others get nothing.
    EXPECT_EQ(std::filesystem::status(dataDirectory / "save.db").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    LogCapture log;
    // The introduction is not completed by these options, so the IntroEnd check below passes only
    // if the first session's progress came back from the save.
    GameSession second(Options(false));
    ASSERT_TRUE(second.Start());
    // At least 335 + 1234 = 1569 coins: the starting balance and the increment, plus whatever the
    // carriers earned.
    EXPECT_GE(held, 335.0 + 1234.0);
    EXPECT_EQ(ConsumableManager::Instance()->silverCoin.value, held);
    EXPECT_TRUE(log.Contains("Minutes offline: "));
    EXPECT_NE(second.Report().find(fmt::format("SilverCoin: {}", held)), std::string::npos)
        << second.Report();
    EXPECT_TRUE(DataManager::Instance()->HasCompletedTutorial(TutorialStepName::IntroEnd));

    // The default scene's game manager plays with the real tables.
    GameManager* game = GameManager::Instance();
    ASSERT_NE(game, nullptr);
    // A fatal check, because the lines below dereference these tables.
    ASSERT_TRUE(game->playerDataSO && game->gainsSO && game->workSpotsValues);
    EXPECT_GE(game->playerDataSO->playerLevels.size(), 30u);
    EXPECT_EQ(game->gainsSO->areas.size(), 3u);
    ASSERT_TRUE(game->globalUpgrade);
    ASSERT_GE(game->globalUpgrade->globalUpgradesArray.size(), 3u);
    for (UpgradeType type : {UpgradeType::Speed, UpgradeType::Gains, UpgradeType::WorkerAmount}) {
        const Upgradable* line = game->globalUpgrade->GetUpgradable(type);
        ASSERT_NE(line, nullptr) << static_cast<int>(type);
        EXPECT_GE(line->GetUpgradeMaxLevel(), 19);
    }
    EXPECT_EQ(game->areaManagers.size(), 3u);
    EXPECT_TRUE(game->GetUnlock(0));
}

TEST_F(GameSessionTest, DefaultSceneWithoutATutorialSavesWithoutTheIntroduction) {
    // A first start as a player makes it: play, buy two levels of a bench, quit.
    const auto bench = [](Engine& engine) -> WorkSpot* {
        // Looks the bench up afresh in the engine it is given, since a pointer from the first
        // session must not be used once that session is gone. A missing yard, facility or spot
        // gives nullptr, which the callers assert on.
        GameObject* yard = engine.Find("Areas/Area0/PeelingYard");
        const Facility* facility = yard != nullptr ? yard->GetComponent<Facility>() : nullptr;
        return facility != nullptr && !facility->workSpots.empty() ? facility->workSpots[0].Get() : nullptr;
    };
    double balance = 0.0;
    {
        GameSession first(Options(false));
        ASSERT_TRUE(first.Start());
        first.Play(5.0);
        ConsumableManager::Instance()->silverCoin.Increment(1000.0);
        WorkSpot* spot = bench(first.GetEngine());
        ASSERT_NE(spot, nullptr);
        spot->DoUpgrades(2, nullptr);
        ASSERT_EQ(spot->CurrentLevel(), 2);
        // Read after the purchase, so the restored balance must reflect the price paid, and the
        // restart must add no offline income beyond the 1e-6 tolerance.
        balance = ConsumableManager::Instance()->silverCoin.value;
        first.Quit();
    }
    GameSession second(Options(false));
    ASSERT_TRUE(second.Start());
    EXPECT_NEAR(ConsumableManager::Instance()->silverCoin.value, balance, 1e-6);
    WorkSpot* spot = bench(second.GetEngine());
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->CurrentLevel(), 2);
}

TEST_F(GameSessionTest, SecondSessionOnTheSameFolderIsRefusedUntilTheFirstEnds) {
    // Held by pointer so that the test can end this session in mid-body while later ones are still
    // to come.
    auto first = std::make_unique<GameSession>(Options(false));
    ASSERT_TRUE(first->Start());
    {
        GameSession second(Options(false));
        EXPECT_FALSE(second.Start());
        // Both sessions live in this process, so the holder reported is the test's own pid. The
        // refusal therefore has to work within one process too.
        EXPECT_EQ(second.AlreadyRunningPid(), static_cast<long>(::getpid()));
    }
    // There is no Quit() here: destroying the session is enough to free the folder.
    first.reset();
    GameSession third(Options(false));
    EXPECT_TRUE(third.Start());
}

TEST_F(GameSessionTest, MissingSceneFailsToStartWithAMessage) {
    SessionOptions options = Options(false);
    options.assetDirectory = dataDirectory / "no-assets";
    LogCapture log;
    GameSession session(options);
    EXPECT_FALSE(session.Start());
    EXPECT_TRUE(log.Contains("Game.json"));
}

TEST_F(GameSessionTest, TheReportShowsEachAreasStorageFillAndWhatItsChainsEarned) {
    GameSession session(Options(false));
    ASSERT_TRUE(session.Start());
    Engine& engine = session.GetEngine();
    GameManager* game = GameManager::Instance();
    Area* first = game->areaManagers[0]->area.Get();
    ASSERT_NE(first, nullptr);
    // A pile of three sockets holding two, added to the first area beside its chain.
    GameObject& pileObject = engine.CreateGameObject("TestPile", &first->GetTransform());
    auto& pile = pileObject.AddComponent<StorageFacility>();
    pile.facilityName = "TestPile";
    for (int i = 0; i < 3; ++i) pile.socketArray.emplace_back(&engine.CreateGameObject("Socket"));
    pile.AddToStorage(2.0f);
    first->facilities.emplace_back(&pile);

    session.Play(120.0);
    const std::string report = session.Report();
    const std::size_t storageLine = report.find("  storage: ");
    ASSERT_NE(storageLine, std::string::npos) << report;
    // Cuts out the single storage line, so a match elsewhere in the report cannot satisfy the
    // check. If no newline follows, the huge length is clipped to the end of the text.
    const std::string storages = report.substr(storageLine, report.find('\n', storageLine) - storageLine);
    EXPECT_NE(storages.find("TestPile 2/3"), std::string::npos) << report;
    // Only the first area plays today: all that was earned is its own, and the locked ones earn nothing.
    ASSERT_GT(session.Earned(), 0.0);
    EXPECT_DOUBLE_EQ(session.EarnedInArea(0), session.Earned());
    EXPECT_DOUBLE_EQ(session.EarnedInArea(1), 0.0);
    // 120 seconds were played, which is two minutes, hence the division by 2.0: 300 coins earned
    // would read as 150 per minute.
    EXPECT_NE(report.find(fmt::format("  earned: {:.0f} SilverCoin ({:.0f} per minute)\n", session.Earned(),
                                      session.Earned() / 2.0)),
              std::string::npos)
        << report;
}

TEST_F(GameSessionTest, TheReportTellsEachAreasStateAndItsBlocks) {
    GameSession session(Options(false));
    ASSERT_TRUE(session.Start());
    GameManager* game = GameManager::Instance();
    AreaManager& second = *game->areaManagers.at(1);
    AreaManager& third = *game->areaManagers.at(2);
    second.blocksNeeded = 60;
    second.StartBuilding();
    // Set after StartBuilding(), so 12 is the count when play begins, whatever that call does to
    // it.
    second.blocksDelivered = 12;
    third.blocksNeeded = 40;
    session.Play(1.0);
    const std::string report = session.Report();
    EXPECT_NE(report.find("Timber Landing: unlocked: LogPile"), std::string::npos) << report;
    EXPECT_NE(report.find("House of Embalming: building 12/60 (price 5000)"), std::string::npos) << report;
    EXPECT_NE(report.find("Pilgrims' Sanctuary: locked, blocks 0/40 (price 120000)"), std::string::npos)
        << report;

    // The fields are set directly and nothing is played before the next Report(), so the report
    // has to read the current state each time.
    second.isUnlocked = true;
    second.blocksDelivered = 60;
    EXPECT_NE(session.Report().find("House of Embalming: unlocked, blocks 60/60: "), std::string::npos)
        << session.Report();
}

}  // namespace
}  // namespace nw
