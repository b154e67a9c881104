/*
 * Plays DataManager through simulated launches of the game and checks what it saves, loads,
 * repairs and reports. The fixture holds the application with its key-value store, one scene of
 * managers, and the times away raised while loading. A typical test opens the scene, changes
 * managers or the record, lets a save happen, restarts, and compares the new scene with what was
 * stored. Texts put straight into the store stand for old, damaged or edited saves. A scene must
 * be open before its managers are used, and references into it end with a restart, so checks after
 * one go through `scene` again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "areas/AreaBuilder.h"
#include "build_scene/BuildManager.h"
#include "core/BoostManager.h"
#include "core/DataManager.h"
#include "core/base/PlayerDataValidation.h"
#include "platform/JsonRecord.h"
#include "platform/LocalDateTime.h"
#include "platform/LogCapture.h"
#include "production/WorkSpot.h"
#include "progression/MissionManager.h"
#include "progression/MissionSO.h"
#include "progression/base/GlobalUpgrade.h"
#include "services/AnalyticsManager.h"
#include "services/AppReview.h"
#include "support/ManagerScene.h"
#include "support/TempDirectory.h"
#include "support/Wallet.h"
#include "tutorial/TutorialManager.h"
#include "ui/CanvasManager.h"

namespace nw {
namespace {

/// Counts the level-1 pieces the data manager asks the open build scene for.
class SpawnCountingBuildManager : public BuildManager {
public:
    // Goes up by one per requested piece, so a batch of 3 must leave it at 3. The override takes
    // the place of BuildManager's own spawning.
    int spawned = 0;
    void SpawnBasePiece() override { ++spawned; }
};

using test::ManagerScene;
using test::TestEngine;

// Member order matters here: members are destroyed in reverse, so the subscription goes first,
// while the `offline` list its callback writes to still exists, and `app` goes last, after the
// scene built on its engine.
class DataManagerTest : public ::testing::Test {
protected:
    /// Loads the main scene's managers; `seconds` collects every TimeOffline raised.
    ManagerScene& Open() {
        // Emptied on every launch, so a test sees only the times raised by the latest load.
        // Without this, an exact comparison such as `{0.0}` would fail after a restart.
        offline.clear();
        // Subscribes before the scene is built, because the time away is raised during the load. A
        // later subscription would miss it and leave `offline` empty.
        timeOffline = DataManager::TimeOffline.Subscribe([this](double s) { offline.push_back(s); });
        scene = std::make_unique<ManagerScene>(*app.engine);
        return *scene;
    }
    void Reopen() {
        // The scene lives on the current engine, so it is torn down before the application
        // restarts. This ends every reference taken from the earlier Open(), such as the `s` the
        // tests hold; only `scene` is valid afterwards. Nothing is saved on purpose here, so a
        // test that wants its changes back must cause a save first.
        scene.reset();
        app.Restart();
        Open();
    }
    nlohmann::ordered_json SavedJson() const {
        // Gives a JSON null when the store has no committed save, and throws if the text is
        // malformed. The ordered type keeps the keys in the order they were written, which the key
        // checks depend on.
        auto text = app.store->CommittedString("Save_Data");
        return text ? nlohmann::ordered_json::parse(*text) : nlohmann::ordered_json();
    }
    void StoreSave(const std::string& text) {
        // Puts the text in the store without going through DataManager, so it can be anything,
        // even broken. The flush commits it for the next launch and also raises FlushCount, so
        // counts must be read after this call.
        app.store->SetString("Save_Data", text);
        app.store->Flush();
    }

    TestEngine app;
    std::unique_ptr<ManagerScene> scene;
    std::vector<double> offline;
    Subscription timeOffline;
};

// With an empty store the load still raises a time away, exactly once and with 0, so listeners are
// told on a first start as well.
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
    // The TutorialManager is what holds saving back here; the next test leaves it out, and its
    // quit does save. IntroEnd is never completed, so neither losing focus nor quitting may write.
    app.engine->CreateGameObject("Tutorial").AddComponent<TutorialManager>();
    s.money->silverCoin.Increment(1000.0);
    app.engine->SetFocus(false);
    app.engine->Quit();
    EXPECT_FALSE(app.store->CommittedString("Save_Data").has_value());
    Reopen();
    // The 1000 earned coins are gone: the second launch is a first start again, at 335 and not
    // 1335.
    EXPECT_EQ(scene->money->silverCoin.value, 335.0);
}

TEST_F(DataManagerTest, SceneWithoutATutorialSavesFromTheFirstStart) {
    ManagerScene& s = Open();
    s.money->silverCoin.Increment(1000.0);
    app.engine->Quit();
    Reopen();
    // 335 from the first start plus the 1000 earned, carried over by the save made on quitting.
    EXPECT_EQ(scene->money->silverCoin.value, 1335.0);
}

TEST_F(DataManagerTest, SavesEveryThirtyGameSecondsAndOnceForAFrameOfRequests) {
    ManagerScene& s = Open();
    // Stops one second short of the first periodic save, so any write up to here would be too
    // early.
    app.engine->RunFor(29.0);
    EXPECT_FALSE(app.store->CommittedString("Save_Data").has_value());
    const int flushes = app.store->FlushCount();
    s.money->silverCoin.Increment(500.0);
    // A request only marks that a save is wanted; the write comes with the next frame. Two
    // requests before that frame therefore cost one flush.
    s.data->RequestSave();
    s.data->RequestSave();
    app.engine->Frame(1.0f / 60.0f);
    EXPECT_EQ(app.store->FlushCount(), flushes + 1);
    EXPECT_EQ(SavedJson()["silverCoins"], 835.0);
    // Play time is now about 31 s. The periodic save still comes at 30 s although a requested one
    // went out just after 29 s, so a request does not restart the interval.
    app.engine->RunFor(2.0);  // past 30 s of play
    EXPECT_EQ(app.store->FlushCount(), flushes + 2);
    // Runs on to about 91 s, which passes the 60 s and 90 s marks and adds two more flushes, four
    // in total since the baseline.
    app.engine->RunFor(60.0);
    EXPECT_EQ(app.store->FlushCount(), flushes + 4);
}

TEST_F(DataManagerTest, FailedSavesAreRetriedToldAndKept) {
    ManagerScene& s = Open();
    // From here on every flush fails but is still counted, which lets FlushCount show when the
    // retries happen.
    app.store->FailFlushes(true);
    s.money->silverCoin.Increment(1000.0);
    LogCapture log;
    // Saves at once instead of waiting for a frame, so the problem, the warning text and the log
    // line can be checked straight away.
    s.data->SaveData();
    EXPECT_FALSE(s.data->SaveProblem().empty());
    EXPECT_NE(s.data->SaveWarningText().find("not saved"), std::string::npos);
    EXPECT_TRUE(log.Contains("The game could not be saved"));
    const int failed = app.store->FlushCount();
    // The times below fit waits of 1 s and then 2 s: counted from the failure, there is no retry
    // by 0.5 s, one by 1.5 s, none more by 2.5 s, and a second by 4 s.
    app.engine->RunFor(0.5);
    EXPECT_EQ(app.store->FlushCount(), failed);  // waits for its back-off
    app.engine->RunFor(1.0);
    EXPECT_EQ(app.store->FlushCount(), failed + 1);
    app.engine->RunFor(1.0);
    EXPECT_EQ(app.store->FlushCount(), failed + 1);  // twice as long now
    app.engine->RunFor(1.5);
    EXPECT_EQ(app.store->FlushCount(), failed + 2);

    app.store->FailFlushes(false);  // space is back
    // Long enough for the next retry even if the wait has doubled again to 4 s. No save is
    // requested here, so it is the retry itself that must succeed and clear the problem.
    app.engine->RunFor(5.0);
    EXPECT_TRUE(s.data->SaveProblem().empty());
    EXPECT_TRUE(s.data->SaveWarningText().empty());
    EXPECT_TRUE(log.Contains("The game is saved again"));
    Reopen();
    EXPECT_EQ(scene->money->silverCoin.value, 1335.0);
}

TEST_F(DataManagerTest, QuitTriesAFailingSaveOnceMoreAndSaysWhy) {
    ManagerScene& s = Open();
    app.store->FailFlushes(true);
    s.data->SaveData();
    const int failed = app.store->FlushCount();
    // Quitting does not wait for the back-off: the failed save is tried once more at once. The
    // problem text must remain when that attempt fails too.
    app.engine->Quit();
    EXPECT_EQ(app.store->FlushCount(), failed + 1);
    EXPECT_FALSE(s.data->SaveProblem().empty());
}

TEST_F(DataManagerTest, SavedGameComesBackWithTheTimeAway) {
    ManagerScene& s = Open();
    s.data->CompleteTutorial(TutorialStepName::IntroEnd);
    // Larger than a 32-bit integer can hold and with a fraction, so the exact comparison after the
    // restart fails if the balance is narrowed or rounded on the way.
    s.money->silverCoin.value = 5'000'000'123.5;
    s.money->diamond.value = 7.0;
    s.game->LoadPlayerStatus(420);
    s.areas[1]->isUnlocked = true;
    s.data->Player_Data().tapBoostLevel = 3;  // written directly by other managers
    app.engine->Quit();

    const nlohmann::ordered_json saved = SavedJson();
    ASSERT_TRUE(saved.is_object());
    // The key order is part of the check: the record's fields are written in a fixed order that
    // starts with playerXP.
    EXPECT_EQ(saved.begin().key(), "playerXP");
    EXPECT_EQ(saved["savedAreaData"].size(), 3u);
    EXPECT_EQ(saved["completedTutorials"], nlohmann::json::array({"IntroEnd"}));

    // Being away for 90 min 30 s gives 5430 s. The event carries the full seconds, while
    // minutesOffline drops the half minute and reads 90.
    app.now += std::chrono::minutes(90) + std::chrono::seconds(30);
    // Must exist before Reopen(), since the line about the minutes offline is logged during the
    // load.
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

/// A facility in `area` whose spots stand at `levels`, the first `workers` of them unlocked.
void AddFacility(Engine& engine, Area& area, const std::vector<int>& levels, int workers) {
    Facility& facility = engine.CreateGameObject("Facility").AddComponent<Facility>();
    for (int level : levels) {
        WorkSpot& spot = engine.CreateGameObject("Spot", &facility.GetTransform()).AddComponent<WorkSpot>();
        spot.Load(level);
        facility.workSpots.emplace_back(&spot);
    }
    // Comes after the loop because it unlocks spots from the facility's list; with the list still
    // empty there would be nothing to unlock.
    facility.InitializeWorkSpots(workers);
    area.facilities.emplace_back(&facility);
}

// Every field away from its default, the gathered ones set on their owners, comes back after a
// restart. The fields are listed by the record's own visitor: one added later fails here until it is
// given a value too.
TEST_F(DataManagerTest, EveryFieldOfTheRecordSurvivesASaveAndARestart) {
    // Serves twice: as the source of the values set on the managers and the record below, and as
    // the record the restarted game must match.
    PlayerData expected;
    expected.playerXP = 420;
    expected.currentLevel = 4;
    expected.silverCoins = 5'000'000'123.5;
    expected.goldBars = 77.25;
    expected.diamond = 7.0;
    expected.lastBuiltIndex = 2;
    expected.blocksPerLevel = {1, 2, 3, 4, 5};
    expected.gridFilledBlocks = {true, false, true};
    expected.progressionResources = 17;
    expected.reviewPromptShown = true;
    expected.hapticsOn = false;
    // Saving stamps the current time, so this matches only because `app.now` stays put until after
    // the quit.
    expected.lastLogin = LocalDateTime::Format(app.now);
    expected.boostData = {2.5f, 40.5, 60.0};
    expected.totalMoneyEarned = 123456.0;
    expected.prestigePoints = 12.0;
    expected.prestigePointsInPreviousRun = 5.0;
    expected.L2_UpgradeCount = 3;
    expected.L3_UpgradeCount = 9;
    expected.globalUpgradeInfo.globalUpgradeLevels = {2, 1};
    expected.savedAreaData.resize(3);
    // Nothing below unlocks this area, because a first start already does. Its facility has three
    // spots at levels 3, 1 and 0 with two workers.
    expected.savedAreaData[0].isUnlocked = true;
    expected.savedAreaData[0].workersPerFacility = {2};
    expected.savedAreaData[0].areaStats.upgradesInfo.facilityUpgradeInfos = {{{3, 1, 0}}};
    // Three flags, 7 delivered blocks and one worker; the same values are set on the second
    // AreaManager below and gathered from there when saving.
    expected.savedAreaData[1] = {true, true, true, 7, {1}, {}};
    expected.savedAreaData[1].areaStats.upgradesInfo.facilityUpgradeInfos = {{{4}}};
    // A locked area keeps its levels but not its workers.
    expected.savedAreaData[2].areaStats.upgradesInfo.facilityUpgradeInfos = {{{6}}};
    expected.savedBuilderData.workersPerFacility = {1};
    expected.tapBoostLevel = 3;
    expected.gainsBonusLevel = 4;
    expected.ascencionBonusLevel = 5;
    expected.missionsInfo.missionsInfosToSaves = {{2, 0.5f, true}, {1, 3.0f, false}};
    expected.offlineTimeLevel = 6;
    expected.builderSpeedLevel = 7;
    expected.completedTutorials = {"IntroEnd", "BuildScene"};
    expected.statistics = {1234.0, 360.0, 2, 55.0, 9.0};

    ManagerScene& s = Open();
    Engine& engine = *app.engine;
    // The balances, XP, boost, missions, upgrades and areas belong to their managers, and the save
    // collects them from there. Setting them on the record alone would not test that collection.
    s.money->silverCoin.value = expected.silverCoins;
    s.money->goldBar.value = expected.goldBars;
    s.money->diamond.value = expected.diamond;
    s.game->LoadPlayerStatus(expected.playerXP);
    GameObject& managers = engine.CreateGameObject("MoreManagers");
    managers.AddComponent<BoostManager>().currentActiveBoost = expected.boostData;
    MissionManager& missions = managers.AddComponent<MissionManager>();
    // Saved entries are kept only for missions the scene has, up to their last level.
    for (std::size_t i = 0; i < expected.missionsInfo.missionsInfosToSaves.size(); ++i) {
        auto mission = std::make_shared<MissionSO>();
        mission->missionLevels = {{10, 1}, {20, 2}, {30, 3}};
        missions.missionSos.push_back(mission);
    }
    // Runs after the loop because entries without a matching mission are dropped. With three
    // levels per mission, the saved levels 2 and 1 are both within range.
    missions.Load(expected.missionsInfo);
    GlobalUpgrade& global = managers.AddComponent<GlobalUpgrade>();
    for (int level : expected.globalUpgradeInfo.globalUpgradeLevels) {
        Upgradable& upgrade = engine.CreateGameObject("Global").AddComponent<Upgradable>();
        upgrade.Load(level);
        global.globalUpgradesArray.emplace_back(&upgrade);
    }
    s.game->globalUpgrade = Ref<GlobalUpgrade>(&global);
    AddFacility(engine, *s.areas[0]->area, {3, 1, 0}, 2);
    AreaManager& second = *s.areas[1];
    second.isUnlocked = second.isComplete = second.isBuilding = true;
    second.blocksDelivered = 7;
    AddFacility(engine, *second.area, {4}, 1);
    // The third area stays locked, so its level 6 must be saved while its worker list stays empty.
    AddFacility(engine, *s.areas[2]->area, {6}, 0);
    GameObject& builderObject = engine.CreateGameObject("Builder");
    AreaBuilder& builder = builderObject.AddComponent<AreaBuilder>();
    builder.area = Ref<Area>(&builderObject.AddComponent<Area>());
    AddFacility(engine, *builder.area, {0, 0}, 1);
    builder.Activate();
    // Fields other managers write straight into the record.
    PlayerData& record = s.data->Player_Data();
    // Nothing gathers these fields, so what is written here is what gets saved. The reference
    // belongs to this scene and must not be used after the restart.
    record.currentLevel = expected.currentLevel;
    record.lastBuiltIndex = expected.lastBuiltIndex;
    record.blocksPerLevel = expected.blocksPerLevel;
    record.gridFilledBlocks = expected.gridFilledBlocks;
    record.progressionResources = expected.progressionResources;
    record.reviewPromptShown = expected.reviewPromptShown;
    record.hapticsOn = expected.hapticsOn;
    record.totalMoneyEarned = expected.totalMoneyEarned;
    record.prestigePoints = expected.prestigePoints;
    record.prestigePointsInPreviousRun = expected.prestigePointsInPreviousRun;
    record.L2_UpgradeCount = expected.L2_UpgradeCount;
    record.L3_UpgradeCount = expected.L3_UpgradeCount;
    record.tapBoostLevel = expected.tapBoostLevel;
    record.gainsBonusLevel = expected.gainsBonusLevel;
    record.ascencionBonusLevel = expected.ascencionBonusLevel;
    record.offlineTimeLevel = expected.offlineTimeLevel;
    record.builderSpeedLevel = expected.builderSpeedLevel;
    record.statistics = expected.statistics;
    // The completion order is the order of the saved list, so IntroEnd comes before BuildScene as
    // in `expected`.
    s.data->CompleteTutorial(TutorialStepName::IntroEnd);
    s.data->CompleteTutorial(TutorialStepName::BuildScene);
    engine.Quit();

    // The keys are the save format: a rename or a dropped key loses that field in every saved game.
    const nlohmann::ordered_json saved = SavedJson();
    // Comparing a list instead of a set means that a moved key fails as well as a renamed, missing
    // or extra one.
    std::vector<std::string> keys;
    for (const auto& [key, value] : saved.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"playerXP",
                                              "currentLevel",
                                              "silverCoins",
                                              "goldBars",
                                              "diamond",
                                              "lastBuiltIndex",
                                              "blocksPerLevel",
                                              "gridFilledBlocks",
                                              "progressionResources",
                                              "reviewPromptShown",
                                              "hapticsOn",
                                              "lastLogin",
                                              "boostData",
                                              "totalMoneyEarned",
                                              "prestigePoints",
                                              "prestigePointsInPreviousRun",
                                              "L2_UpgradeCount",
                                              "L3_UpgradeCount",
                                              "globalUpgradeInfo",
                                              "savedAreaData",
                                              "savedBuilderData",
                                              "tapBoostLevel",
                                              "gainsBonusLevel",
                                              "ascencionBonusLevel",
                                              "missionsInfo",
                                              "offlineTimeLevel",
                                              "builderSpeedLevel",
                                              "completedTutorials",
                                              "statistics"}));

    // Moving the clock on an hour shows that lastLogin in the loaded record is the saved time and
    // not the time of the load.
    app.now += std::chrono::hours(1);
    Reopen();
    PlayerData defaults;
    const nlohmann::ordered_json want = ToJson(expected);
    const nlohmann::ordered_json unset = ToJson(defaults);
    // Compares the loaded record itself. The new scene is not given the missions, boosts, upgrades
    // or facilities again, so their values must come from the saved text.
    const nlohmann::ordered_json loaded = ToJson(scene->data->Player_Data());
    // Goes through the keys that ToJson produces, so a new field is covered without touching this
    // loop. The first check makes sure the field was really exercised: a value equal to its
    // default would pass even if it were never saved.
    for (const auto& [key, value] : want.items()) {
        EXPECT_NE(value, unset[key]) << key << " is left at its default: give it a value above";
        EXPECT_EQ(loaded[key], value) << key;
    }
    // The record alone is not enough: the load must also hand the three balances back to the money
    // manager.
    EXPECT_EQ(test::BalancesOf(*scene->money),
              (test::Balances{expected.silverCoins, expected.goldBars, expected.diamond}));
}

TEST_F(DataManagerTest, ClockSetBackGivesNoTimeAway) {
    ManagerScene& s = Open();
    s.data->CompleteTutorial(TutorialStepName::IntroEnd);
    s.data->SaveData();
    // The last save now lies 171 minutes in the future. The difference must be raised as 0, not as
    // a negative time, and the log must say why.
    app.now -= std::chrono::minutes(171);
    LogCapture log;
    Reopen();
    EXPECT_EQ(scene->data->minutesOffline, 0);
    EXPECT_EQ(offline, (std::vector<double>{0.0}));
    EXPECT_TRUE(log.Contains("The clock is behind the last save"));
    EXPECT_TRUE(log.Contains("Minutes offline: 0"));
}

TEST_F(DataManagerTest, OlderTextWithoutNewerKeysKeepsTheirDefaults) {
    // Holds only a few of the record's keys, like a save written before the others existed. The
    // keys present win over first-start values, as with 50 coins instead of 335.
    StoreSave(R"({"playerXP": 12, "silverCoins": 50.0, "lastLogin": ""})");
    ManagerScene& s = Open();
    EXPECT_EQ(s.game->currentPlayerXP(), 12);
    EXPECT_EQ(s.money->silverCoin.value, 50.0);
    EXPECT_EQ(s.money->goldBar.value, 20.0);  // a missing balance gets its first-start value
    EXPECT_TRUE(s.data->Player_Data().completedTutorials.empty());
    EXPECT_TRUE(s.data->Player_Data().missionsInfo.missionsInfosToSaves.empty());
    EXPECT_EQ(offline, (std::vector<double>{0.0}));
}

TEST_F(DataManagerTest, UnreadableSaveFallsBackToTheLastGoodOneAndIsBackedUpOnce) {
    StoreSave(R"({"playerXP": 12, "silverCoins": 50.0})");
    Open();
    app.store->Flush();  // the good copy goes out with the next flush
    // Breaks off after the decimal point, so the text cannot be parsed, although the values in
    // front of the break are still readable. They must come from the good copy and not from this
    // text.
    const std::string broken = R"({"playerXP": 12, "silverCoins": 50.)";
    LogCapture log;
    // Three launches with the same broken text must leave one backup, not three, and the good copy
    // must still serve on the third launch.
    for (int launch = 0; launch < 3; ++launch) {
        StoreSave(broken);
        Reopen();
        EXPECT_EQ(scene->money->silverCoin.value, 50.0);
        EXPECT_EQ(scene->game->currentPlayerXP(), 12);
        EXPECT_NE(scene->data->SaveWarningText().find("unreadable"), std::string::npos);
    }
    EXPECT_TRUE(log.Contains("continuing from the last good save"));
    const auto backups = app.store->KeysWithPrefix(DataManager::Backup_Key_Prefix);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(app.store->CommittedString(backups[0]), broken);
    // The warning about an unreadable save is a notice with a time limit: one second past
    // Notice_Seconds it is gone.
    app.engine->RunFor(DataManager::Notice_Seconds + 1.0);
    EXPECT_TRUE(scene->data->SaveWarningText().empty());
}

TEST_F(DataManagerTest, UnreadableSaveWithoutAGoodOneStartsFreshAndBackupsStayBounded) {
    LogCapture log;
    for (int launch = 0; launch < 5; ++launch) {
        // The object is never closed, so parsing fails. The launch number at the end makes the
        // five texts differ, so none of them counts as a repeat of an earlier backup.
        StoreSave(R"({"playerXP": 12, "silverCoins": )" + std::to_string(launch));
        // Gives each backup its own second. The last key listed must then hold the newest text,
        // the one ending in 4.
        app.now += std::chrono::seconds(1);
        Reopen();
        EXPECT_EQ(scene->money->silverCoin.value, 335.0);
        EXPECT_EQ(scene->money->goldBar.value, 20.0);
    }
    EXPECT_TRUE(log.Contains("starting a new game"));
    const auto backups = app.store->KeysWithPrefix(DataManager::Backup_Key_Prefix);
    ASSERT_EQ(backups.size(), SaveHistory::Max_Backups);
    EXPECT_EQ(app.store->CommittedString(backups.back()), R"({"playerXP": 12, "silverCoins": 4)");
}

TEST_F(DataManagerTest, TamperedValuesAreClippedOrDropped) {
    // Valid JSON with bad values, so the save loads and is corrected field by field. Numbers are
    // moved to the nearest limit, as with -3 diamonds becoming 0, while a wrong type such as
    // "lots" or null gives the first-start value.
    StoreSave(R"({
        "silverCoins": "lots", "goldBars": null, "diamond": -3.0, "totalMoneyEarned": 1e308,
        "prestigePoints": -1e308, "playerXP": 1e30, "L2_UpgradeCount": -99999999999,
        "blocksPerLevel": [-5, 2, 500000], "lastBuiltIndex": -7,
        "savedAreaData": [{"isUnlocked": true, "workersPerFacility": [-1, 99999]}],
        "completedTutorials": ["IntroEnd", 5]
    })");
    LogCapture log;
    ManagerScene& s = Open();
    const PlayerData& record = s.data->Player_Data();
    // A wrong type reads as a missing field: the first-start value.
    EXPECT_EQ(s.money->silverCoin.value, 335.0);
    EXPECT_EQ(s.money->goldBar.value, 20.0);
    EXPECT_EQ(s.money->diamond.value, 0.0);
    EXPECT_EQ(record.totalMoneyEarned, Max_Amount);
    EXPECT_EQ(record.prestigePoints, 0.0);
    EXPECT_EQ(record.playerXP, INT_MAX);  // out of range is clamped, not reset
    EXPECT_EQ(record.L2_UpgradeCount, 0);
    // Lists are corrected entry by entry and keep their length: -5 becomes 0, 2 stays, and 500000
    // is cut to 100000. The worker list has a lower limit, so 99999 becomes 1000.
    EXPECT_EQ(record.blocksPerLevel, (std::vector<int>{0, 2, 100000}));
    EXPECT_EQ(record.lastBuiltIndex, 0);
    EXPECT_EQ(record.savedAreaData.at(0).workersPerFacility, (std::vector<int>{0, 1000}));
    // Corrections must not be silent: the log has to name these fields.
    for (const char* field : {"silverCoins", "goldBars", "diamond", "totalMoneyEarned", "prestigePoints",
                              "playerXP", "blocksPerLevel"}) {
        EXPECT_TRUE(log.Contains(field)) << field;
    }
}

TEST_F(DataManagerTest, SaveFromInsideTheLoadDoesNothing) {
    StoreSave(R"({"completedTutorials": ["IntroEnd"], "silverCoins": 10.0})");
    // Runs inside the load, when the time away is raised. It is subscribed before Open() and kept
    // in a variable, since the subscription has to last until then.
    Subscription saveDuringLoad = DataManager::TimeOffline.Subscribe([](double) {
        if (DataManager* data = DataManager::Instance()) data->SaveData();
    });
    // Read after StoreSave, whose own flush would otherwise be counted. An unchanged number proves
    // that SaveData returned without writing while the load was under way.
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
    // Removes one entry only. The step was completed twice, so one entry is left and it still
    // counts as completed.
    s.data->DeleteTutorialStepFromSave(TutorialStepName::IntroEnd);
    EXPECT_TRUE(s.data->HasCompletedTutorial(TutorialStepName::IntroEnd));
    EXPECT_FALSE(s.data->HasCompletedTutorial(TutorialStepName::Merge));
    EXPECT_EQ(s.data->LastTutorialStep(), "IntroEnd");
    // Completing a step sends two events with different name forms, the second one with a status
    // and a value. Only the pair from the first completion is checked.
    ASSERT_GE(analytics.SentEvents().size(), 2u);
    EXPECT_EQ(analytics.SentEvents()[0].name, "Tutorial:12_IntroEnd");
    EXPECT_EQ(analytics.SentEvents()[1].name, "Tutorial_12_IntroEnd");
    EXPECT_EQ(analytics.SentEvents()[1].status, ProgressionStatus::Complete);
    EXPECT_EQ(analytics.SentEvents()[1].value, -1.0);
}

TEST_F(DataManagerTest, BaseBlocksStopAboveNineButABatchMayPassTen) {
    ManagerScene& s = Open();
    CanvasManager& canvas = app.engine->CreateGameObject("Canvas").AddComponent<CanvasManager>();
    auto& build = app.engine->CreateGameObject("Build").AddComponent<SpawnCountingBuildManager>();
    PlayerData& record = s.data->Player_Data();
    record.blocksPerLevel = {9, 0, 0, 0, 0};
    // The limit is checked once for the whole batch: a total of 9 still lets it in, and all 3
    // pieces are added, giving 12. The block text is refreshed once per batch, not per piece.
    s.data->AddBaseBlock(3);
    EXPECT_EQ(s.game->Block_Amount(), 12);
    EXPECT_EQ(build.spawned, 3);
    EXPECT_EQ(canvas.BlockTextRefreshes(), 1);
    // The limit counts pieces of every level: 4 + 6 makes 10, so a further piece is refused
    // although only 4 are of level 1.
    record.blocksPerLevel = {4, 6, 0, 0, 0};
    s.data->AddBaseBlock(1);
    EXPECT_EQ(s.game->Block_Amount(), 10);
    EXPECT_TRUE(s.game->IsBlocksAtMaxCapacity());

    // An empty list is rebuilt with one slot per entry in the pieces manager, here 4, before the 2
    // new pieces go into the first slot.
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
    // One level with two grids, so the second completion uses up the last one and no grid is
    // available after it.
    s.data->gridSetupSO->levelInfos[0].grids.resize(2);
    EXPECT_TRUE(s.data->HaveAvailableGrid());
    s.data->OnGridCompleted();
    s.data->OnGridCompleted();
    EXPECT_FALSE(s.data->HaveAvailableGrid());
    const auto& events = analytics.SentEvents();
    // Three events per completion, so those of the second building start at index 3. The last of
    // them pads the number to three digits.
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
    // Steps of 0.1 s bring the clock to 4.9 s and then to 5.1 s, on either side of the five-second
    // delay.
    app.engine->RunFor(4.9, 0.1f);
    EXPECT_EQ(review.Requests(), 0);
    app.engine->RunFor(0.2, 0.1f);
    EXPECT_EQ(review.Requests(), 1);
    EXPECT_TRUE(s.data->Player_Data().reviewPromptShown);
    // The second call is logged but asks for nothing, because the flag set by the first request is
    // part of the record. Six seconds is enough for a wrongly started delay to run out.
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
    // Set after the ordinary save, so finding 12 in the stored text proves that the reset made a
    // write of its own.
    s.data->Player_Data().prestigePoints = 12.0;
    s.data->PrestigeReset();
    // Read with no frame or quit in between: the reset may not leave its write for later. Coins,
    // gold and areas are cleared, while diamonds and prestige points stay.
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
    // A stored 0 is kept. The first-start 335 is given only when the balance is missing or of the
    // wrong type.
    EXPECT_EQ(scene->money->silverCoin.value, 0.0);
}

TEST_F(DataManagerTest, HapticsToggleIsSavedWithTheNextSave) {
    ManagerScene& s = Open();
    s.data->CompleteTutorial(TutorialStepName::IntroEnd);
    s.data->ToggleHaptics();
    // Toggling alone is not checked for a write; losing focus is what triggers the save here. The
    // flag starts as true, so one toggle stores false.
    app.engine->SetFocus(false);
    EXPECT_EQ(SavedJson()["hapticsOn"], false);
}

}  // namespace
}  // namespace nw

namespace nw {
namespace {

// What a tampered or damaged saved text leads to, with a good save of 50 SilverCoin and 12 XP before it.
struct TamperCase {
    // Shown by SCOPED_TRACE with a failing check, to tell which row of the table it belongs to.
    std::string name;
    std::string text;
    bool fallsBack;  // to the last good save; else the text itself loads, checked by `expect`
    // Called only when `fallsBack` is false; the other rows fill it with `none`. It gets the
    // record as it stands after the load.
    std::function<void(const PlayerData&)> expect;
};

TEST_F(DataManagerTest, TamperedTextsLoadSoundOrFallBackToTheLastGoodSave) {
    const std::string good = R"({"playerXP": 12, "silverCoins": 50.0, "goldBars": 5.0, "lastLogin": ""})";
    const auto none = [](const PlayerData&) {};
    // The rows split on how far the damage reaches. Text that does not parse, or is not an object,
    // is rejected whole, so not even its readable playerXP of 3 is used. Valid JSON with bad
    // values loads, and only those values are corrected.
    const std::vector<TamperCase> cases = {
        {"NaN token", R"({"playerXP": 3, "silverCoins": NaN})", true, none},
        {"Infinity token", R"({"playerXP": 3, "silverCoins": Infinity})", true, none},
        {"-Infinity token", R"({"playerXP": 3, "silverCoins": -Infinity})", true, none},
        {"beyond double range", R"({"playerXP": 3, "silverCoins": 1e309})", true, none},
        {"invalid UTF-8 byte", "{\"playerXP\": 3, \"lastLogin\": \"\xff\"}", true, none},
        {"cut by one byte", good.substr(0, good.size() - 1), true, none},
        {"not an object", "[1, 2, 3]", true, none},
        {"empty", "", true, none},
        {"wrong types", R"({"playerXP": "many", "silverCoins": [1], "hapticsOn": 0})", false,
         [](const PlayerData& r) {
             // First-start values, not the 12 XP and 50 coins of the good save: a field of the
             // wrong type is not filled in from the older text. The number 0 does not count as
             // false either.
             EXPECT_EQ(r.playerXP, 0);
             EXPECT_EQ(r.silverCoins, 335.0);
             EXPECT_TRUE(r.hapticsOn);
         }},
        {"negative and huge balances", R"({"silverCoins": -1e308, "goldBars": 1.7976931348623157e308})",
         false,
         [](const PlayerData& r) {
             EXPECT_EQ(r.silverCoins, 0.0);
             EXPECT_EQ(r.goldBars, Max_Amount);
         }},
        {"whole numbers out of range", R"({"playerXP": 1e20, "tapBoostLevel": -99999999999})", false,
         [](const PlayerData& r) {
             // Clamped on both sides: 1e20 ends at the largest int, and the large negative level
             // at 0.
             EXPECT_EQ(r.playerXP, INT_MAX);
             EXPECT_EQ(r.tapBoostLevel, 0);
         }},
        {"10 MB string", R"({"playerXP": 4, "lastLogin": ")" + std::string(10u << 20, 'a') + R"("})", false,
         [](const PlayerData& r) {
             EXPECT_EQ(r.playerXP, 4);
             // Of about 10.5 million characters at most 64 may stay in the record, and the rest of
             // the save must load as usual.
             EXPECT_LE(r.lastLogin.size(), 64u);
         }},
        {"deep nesting",
         R"({"playerXP": 4, "boostData": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         false, [](const PlayerData& r) { EXPECT_EQ(r.playerXP, 4); }},
    };
    for (const TamperCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each row, so that good copies and backups of earlier rows cannot help
        // this one or disturb the count of backups.
        app.Open(std::make_unique<MemoryKeyValueStore>());
        StoreSave(good);
        // This launch on the sound text is what creates the good copy; without it the rows that
        // fall back would start a new game.
        Open();
        app.store->Flush();  // the good copy
        StoreSave(c.text);
        Reopen();
        const PlayerData& record = scene->data->Player_Data();
        if (c.fallsBack) {
            EXPECT_EQ(record.playerXP, 12);
            EXPECT_EQ(scene->money->silverCoin.value, 50.0);
            EXPECT_FALSE(scene->data->SaveWarningText().empty());
            EXPECT_EQ(app.store->KeysWithPrefix(DataManager::Backup_Key_Prefix).size(), 1u);
        } else {
            // Corrected values do not bring up the warning; it is for saves that had to be given
            // up as a whole.
            EXPECT_TRUE(scene->data->SaveWarningText().empty());
            c.expect(record);
        }
    }
}

}  // namespace
}  // namespace nw

namespace nw {
namespace {

TEST_F(DataManagerTest, ExportedSaveImportsBackAndAnAlteredOneIsRefused) {
    test::TempDirectory dir;
    const std::filesystem::path file = dir.Path() / "export.json";
    ManagerScene& s = Open();
    s.money->silverCoin.Increment(1000.0);
    ASSERT_TRUE(s.data->ExportSave(file).ok);
    std::stringstream exported;
    exported << std::ifstream(file).rdbuf();
    // Kept in memory because the tries below overwrite the file. It holds the game with 1335
    // coins.
    const std::string text = exported.str();

    s.money->silverCoin.Increment(5000.0);
    s.data->SaveData();
    // The committed save is now a different game, with 6335 coins. That lets the test tell a
    // refused import, which leaves this text in place, from an accepted one.
    const std::string replaced = *app.store->CommittedString("Save_Data");

    const auto refused = [&](const std::string& altered) {
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // before the import reads it.
        std::ofstream(file, std::ios::trunc) << altered;
        const SaveTransfer result = s.data->ImportSave(file);
        EXPECT_EQ(*app.store->CommittedString("Save_Data"), replaced);  // nothing replaced
        return result.ok ? std::string("accepted") : result.reason;
    };
    const auto edited = [&](const std::string& from, const std::string& to) {
        std::string copy = text;
        // `from` must occur in the export exactly as written, spaces included: if it is not found,
        // replace() throws and the test fails instead of importing an unaltered text.
        copy.replace(copy.find(from), from.size(), to);
        return copy;
    };
    // Each alteration must be refused for its own reason: a changed value by the checksum, another
    // version by its number, half a file by the parser, and a bare object because it is not
    // recognised as an export.
    EXPECT_THAT(refused(edited("\"silverCoins\": 1335.0", "\"silverCoins\": 99999.0")),
                ::testing::HasSubstr("checksum does not match"));
    EXPECT_THAT(refused(edited("\"version\": 1", "\"version\": 2")),
                ::testing::HasSubstr("format version 2"));
    EXPECT_THAT(refused(text.substr(0, text.size() / 2)), ::testing::HasSubstr("not valid JSON"));
    EXPECT_THAT(refused("{\"silverCoins\": 5}"), ::testing::HasSubstr("no Nilework saved game"));

    std::ofstream(file, std::ios::trunc) << text;
    const SaveTransfer imported = s.data->ImportSave(file);
    ASSERT_TRUE(imported.ok) << imported.reason;
    app.engine->Quit();  // the scene still plays the replaced game: it must not save over the import
    Reopen();
    EXPECT_EQ(scene->money->silverCoin.value, 1335.0);
    // An accepted import does not throw away the game it replaces: that text must be among the
    // good saves in the history.
    const auto good = SaveHistory(*app.store).GoodTexts();
    EXPECT_NE(std::find(good.begin(), good.end(), replaced), good.end());
}

}  // namespace
}  // namespace nw
