#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "build_scene/BuildManager.h"
#include "core/DataManager.h"
#include "platform/JsonRecord.h"
#include "platform/LocalDateTime.h"
#include "platform/LogCapture.h"
#include "services/AnalyticsManager.h"
#include "services/AppReview.h"
#include "support/ManagerScene.h"
#include "ui/CanvasManager.h"

namespace nw {
namespace {

using test::ManagerScene;
using test::TestEngine;

class DataManagerTest : public ::testing::Test {
protected:
    /// Loads the main scene's managers; `seconds` collects every TimeOffline raised.
    ManagerScene& Open() {
        offline.clear();
        timeOffline = DataManager::TimeOffline.Subscribe([this](double s) { offline.push_back(s); });
        scene = std::make_unique<ManagerScene>(*app.engine);
        return *scene;
    }
    void Reopen() {
        scene.reset();
        app.Restart();
        Open();
    }
    nlohmann::ordered_json SavedJson() const {
        auto text = app.store->CommittedString("Save_Data");
        return text ? nlohmann::ordered_json::parse(*text) : nlohmann::ordered_json();
    }
    void StoreSave(const std::string& text) {
        app.store->SetString("Save_Data", text);
        app.store->Flush();
    }

    TestEngine app;
    std::unique_ptr<ManagerScene> scene;
    std::vector<double> offline;
    Subscription timeOffline;
};

TEST_F(DataManagerTest, FirstStartGivesTheNewGameRecord) {
    ManagerScene& s = Open();
    const PlayerData& record = s.data->Player_Data();
    EXPECT_EQ(s.money->silverCoin.value, 335.0);
    EXPECT_EQ(s.money->goldBar.value, 20.0);
    EXPECT_EQ(record.currentLevel, 1);
    EXPECT_EQ(record.blocksPerLevel, (std::vector<int>{3, 0, 0, 0, 0}));
    EXPECT_TRUE(record.hapticsOn);
    EXPECT_TRUE(s.areas[0]->isUnlocked);
    EXPECT_FALSE(s.areas[1]->isUnlocked);
    EXPECT_EQ(offline, (std::vector<double>{0.0}));
}

TEST_F(DataManagerTest, NothingIsWrittenBeforeTheIntroductionEnds) {
    ManagerScene& s = Open();
    s.money->silverCoin.Increment(1000.0);
    app.engine->SetFocus(false);
    app.engine->Quit();
    EXPECT_FALSE(app.store->CommittedString("Save_Data").has_value());
    Reopen();
    EXPECT_EQ(scene->money->silverCoin.value, 335.0);
}

TEST_F(DataManagerTest, SavedGameComesBackWithTheTimeAway) {
    ManagerScene& s = Open();
    s.data->CompleteTutorial(TutorialStepName::IntroEnd);
    s.money->silverCoin.value = 5'000'000'123.5;
    s.money->diamond.value = 7.0;
    s.game->LoadPlayerStatus(420);
    s.areas[1]->isUnlocked = true;
    s.data->Player_Data().tapBoostLevel = 3;  // written directly by other managers
    app.engine->Quit();

    const nlohmann::ordered_json saved = SavedJson();
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved.begin().key(), "playerXP");
    EXPECT_EQ(saved["savedAreaData"].size(), 3u);
    EXPECT_EQ(saved["completedTutorials"], nlohmann::json::array({"IntroEnd"}));

    app.now += std::chrono::minutes(90) + std::chrono::seconds(30);
    LogCapture log;
    Reopen();
    EXPECT_EQ(scene->money->silverCoin.value, 5'000'000'123.5);
    EXPECT_EQ(scene->money->goldBar.value, 20.0);
    EXPECT_EQ(scene->money->diamond.value, 7.0);
    EXPECT_EQ(scene->game->currentPlayerXP(), 420);
    EXPECT_TRUE(scene->areas[1]->isUnlocked);
    EXPECT_EQ(scene->data->Player_Data().tapBoostLevel, 3);
    EXPECT_EQ(scene->data->minutesOffline, 90);
    EXPECT_TRUE(log.Contains("Minutes offline: 90"));
    ASSERT_EQ(offline.size(), 1u);
    EXPECT_DOUBLE_EQ(offline[0], 90 * 60 + 30);
}

TEST_F(DataManagerTest, ClockSetBackGivesNegativeTimeAway) {
    ManagerScene& s = Open();
    s.data->CompleteTutorial(TutorialStepName::IntroEnd);
    s.data->SaveData();
    app.now -= std::chrono::minutes(5);
    Reopen();
    EXPECT_EQ(scene->data->minutesOffline, -5);
    EXPECT_DOUBLE_EQ(offline.at(0), -300.0);
}

TEST_F(DataManagerTest, OlderTextWithoutNewerKeysKeepsTheirDefaults) {
    StoreSave(R"({"playerXP": 12, "silverCoins": 50.0, "lastLogin": ""})");
    ManagerScene& s = Open();
    EXPECT_EQ(s.game->currentPlayerXP(), 12);
    EXPECT_EQ(s.money->silverCoin.value, 50.0);
    EXPECT_EQ(s.money->goldBar.value, 0.0);  // a stored game is not a first start
    EXPECT_TRUE(s.data->Player_Data().completedTutorials.empty());
    EXPECT_TRUE(s.data->Player_Data().missionsInfo.missionsInfosToSaves.empty());
    EXPECT_EQ(offline, (std::vector<double>{0.0}));
}

TEST_F(DataManagerTest, UnreadableSaveIsBackedUpAndTheGameStartsFresh) {
    const std::string broken = R"({"playerXP": 12, "silverCoins": 50.)";
    StoreSave(broken);
    LogCapture log;
    ManagerScene& s = Open();
    EXPECT_EQ(s.money->silverCoin.value, 335.0);
    EXPECT_EQ(s.money->goldBar.value, 20.0);
    EXPECT_TRUE(log.Contains("The saved game could not be read"));
    const std::string key = std::string(DataManager::Backup_Key_Prefix) + LocalDateTime::Format(app.now);
    EXPECT_EQ(app.store->CommittedString(key), broken);

    // A second broken start keeps both texts.
    StoreSave("not json");
    Reopen();
    EXPECT_EQ(app.store->CommittedString(key), broken);
    EXPECT_EQ(app.store->CommittedString(key + "_2"), "not json");
}

TEST_F(DataManagerTest, TamperedValuesAreClippedOrDropped) {
    StoreSave(R"({
        "silverCoins": "lots", "goldBars": null, "diamond": -3.0,
        "blocksPerLevel": [-5, 2, 500000], "lastBuiltIndex": -7,
        "savedAreaData": [{"isUnlocked": true, "workersPerFacility": [-1, 99999]}],
        "completedTutorials": ["IntroEnd", 5]
    })");
    LogCapture log;
    ManagerScene& s = Open();
    const PlayerData& record = s.data->Player_Data();
    EXPECT_EQ(s.money->silverCoin.value, 0.0);
    EXPECT_EQ(s.money->goldBar.value, 0.0);
    EXPECT_EQ(s.money->diamond.value, -3.0);
    EXPECT_EQ(record.blocksPerLevel, (std::vector<int>{0, 2, 100000}));
    EXPECT_EQ(record.lastBuiltIndex, 0);
    EXPECT_EQ(record.savedAreaData.at(0).workersPerFacility, (std::vector<int>{0, 1000}));
    EXPECT_TRUE(log.Contains("silverCoins"));
    EXPECT_TRUE(log.Contains("blocksPerLevel"));
}

TEST_F(DataManagerTest, SaveFromInsideTheLoadDoesNothing) {
    StoreSave(R"({"completedTutorials": ["IntroEnd"], "silverCoins": 10.0})");
    Subscription saveDuringLoad = DataManager::TimeOffline.Subscribe([](double) {
        if (DataManager* data = DataManager::Instance()) data->SaveData();
    });
    const int flushesBefore = app.store->FlushCount();
    Open();
    EXPECT_EQ(app.store->FlushCount(), flushesBefore);
}

TEST_F(DataManagerTest, TutorialListKeepsDuplicatesAndNamesItsEvents) {
    ManagerScene& s = Open();
    AnalyticsManager& analytics = app.engine->CreateGameObject("Analytics").AddComponent<AnalyticsManager>();
    EXPECT_EQ(s.data->LastTutorialStep(), "None");
    s.data->CompleteTutorial(TutorialStepName::IntroEnd);
    s.data->CompleteTutorial(TutorialStepName::IntroEnd);
    s.data->DeleteTutorialStepFromSave(TutorialStepName::IntroEnd);
    EXPECT_TRUE(s.data->HasCompletedTutorial(TutorialStepName::IntroEnd));
    EXPECT_FALSE(s.data->HasCompletedTutorial(TutorialStepName::Merge));
    EXPECT_EQ(s.data->LastTutorialStep(), "IntroEnd");
    ASSERT_GE(analytics.SentEvents().size(), 2u);
    EXPECT_EQ(analytics.SentEvents()[0].name, "Tutorial:12_IntroEnd");
    EXPECT_EQ(analytics.SentEvents()[1].name, "Tutorial_12_IntroEnd");
    EXPECT_EQ(analytics.SentEvents()[1].status, ProgressionStatus::Complete);
    EXPECT_EQ(analytics.SentEvents()[1].value, -1.0);
}

TEST_F(DataManagerTest, BaseBlocksStopAboveNineButABatchMayPassTen) {
    ManagerScene& s = Open();
    CanvasManager& canvas = app.engine->CreateGameObject("Canvas").AddComponent<CanvasManager>();
    BuildManager& build = app.engine->CreateGameObject("Build").AddComponent<BuildManager>();
    PlayerData& record = s.data->Player_Data();
    record.blocksPerLevel = {9, 0, 0, 0, 0};
    s.data->AddBaseBlock(3);
    EXPECT_EQ(s.game->Block_Amount(), 12);
    EXPECT_EQ(build.SpawnedBasePieces(), 3);
    EXPECT_EQ(canvas.BlockTextRefreshes(), 1);
    record.blocksPerLevel = {4, 6, 0, 0, 0};
    s.data->AddBaseBlock(1);
    EXPECT_EQ(s.game->Block_Amount(), 10);
    EXPECT_TRUE(s.game->IsBlocksAtMaxCapacity());

    record.blocksPerLevel.clear();
    s.data->piecesManager = std::make_shared<PiecesManagerSO>();
    s.data->piecesManager->pieces.resize(4);
    s.data->AddBaseBlock(2);
    EXPECT_EQ(record.blocksPerLevel, (std::vector<int>{2, 0, 0, 0}));
}

TEST_F(DataManagerTest, GridCompletionAdvancesAndAvailabilityEndsAtTheLastGrid) {
    ManagerScene& s = Open();
    AnalyticsManager& analytics = app.engine->CreateGameObject("Analytics").AddComponent<AnalyticsManager>();
    s.data->gridSetupSO = std::make_shared<LevelGridSetupSO>();
    s.data->gridSetupSO->levelInfos.resize(1);
    s.data->gridSetupSO->levelInfos[0].grids.resize(2);
    EXPECT_TRUE(s.data->HaveAvailableGrid());
    s.data->OnGridCompleted();
    s.data->OnGridCompleted();
    EXPECT_FALSE(s.data->HaveAvailableGrid());
    const auto& events = analytics.SentEvents();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[3].name, "Building 2 Complete");
    EXPECT_EQ(events[3].secondName, "2");
    EXPECT_EQ(events[4].name, "Building 2 Complete");
    EXPECT_EQ(events[5].name, "BuildComplete:Building002");
}

TEST_F(DataManagerTest, ReviewPromptIsRequestedOnceAfterFiveSeconds) {
    ManagerScene& s = Open();
    AppReview& review = app.engine->CreateGameObject("Review").AddComponent<AppReview>();
    LogCapture log;
    s.data->ShowReviewPrompt();
    app.engine->RunFor(4.9, 0.1f);
    EXPECT_EQ(review.Requests(), 0);
    app.engine->RunFor(0.2, 0.1f);
    EXPECT_EQ(review.Requests(), 1);
    EXPECT_TRUE(s.data->Player_Data().reviewPromptShown);
    s.data->ShowReviewPrompt();
    app.engine->RunFor(6.0, 0.1f);
    EXPECT_EQ(review.Requests(), 1);
    EXPECT_EQ(log.Count("Show Review Prompt"), 2);
}

TEST_F(DataManagerTest, AscensionResetWritesAtOnceAndTheNextLoadIsAFreshRun) {
    ManagerScene& s = Open();
    s.data->CompleteTutorial(TutorialStepName::IntroEnd);
    s.money->diamond.value = 9.0;
    s.areas[1]->isUnlocked = true;
    s.data->SaveData();
    s.data->Player_Data().prestigePoints = 12.0;
    s.data->PrestigeReset();
    const nlohmann::ordered_json saved = SavedJson();
    EXPECT_EQ(saved["silverCoins"], 0.0);
    EXPECT_EQ(saved["goldBars"], 0.0);
    EXPECT_EQ(saved["diamond"], 9.0);
    EXPECT_EQ(saved["lastLogin"], "");
    EXPECT_TRUE(saved["savedAreaData"].empty());
    EXPECT_EQ(saved["prestigePoints"], 12.0);

    Reopen();
    EXPECT_EQ(offline, (std::vector<double>{0.0}));
    EXPECT_TRUE(scene->areas[0]->isUnlocked);
    EXPECT_FALSE(scene->areas[1]->isUnlocked);
    EXPECT_EQ(scene->money->silverCoin.value, 0.0);
}

TEST_F(DataManagerTest, HapticsToggleIsSavedWithTheNextSave) {
    ManagerScene& s = Open();
    s.data->CompleteTutorial(TutorialStepName::IntroEnd);
    s.data->ToggleHaptics();
    app.engine->SetFocus(false);
    EXPECT_EQ(SavedJson()["hapticsOn"], false);
}

}  // namespace
}  // namespace nw
