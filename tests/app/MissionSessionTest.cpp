/*
 * Plays the default game far enough to move its three missions, claims a reward through the
 * interface, and checks what reaches the save and comes back from it. The same data folder serves
 * the sessions of one test in turn, so a session quits and is destroyed before the next one
 * starts. Between sessions the tests open the save database directly, either to read the mission
 * entries or to plant damaged ones. The missions are addressed by index, and their order is the
 * same in the manager and in the save.
 */
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "GameSession.h"
#include "areas/AreaManager.h"
#include "core/GameManager.h"
#include "core/base/ConsumableManager.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/LogCapture.h"
#include "platform/RectTransform.h"
#include "platform/SqliteKeyValueStore.h"
#include "production/MoneySpots.h"
#include "progression/Mission.h"
#include "progression/MissionManager.h"
#include "support/QuietSession.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

/// The default game with every area bought, played and then reopened from its save.
class MissionSessionTest : public ::testing::Test {
protected:
    SessionOptions Options() {
        // Each call names the same folder inside the fixture's temporary directory, which is what
        // lets a later session find the earlier one's save.
        SessionOptions options = test::QuietSession(temp.Path() / "data");
        options.completeIntro = true;
        return options;
    }

    static void TapUi(GameSession& session, const GameObject& object) {
        const ScreenQuad quad = object.GetComponent<RectTransform>()->ScreenCorners();
        // Corners 0 and 2 are diagonal, so their average is the middle: (100, 200) and (300, 260)
        // give (200, 230). The object must have a RectTransform, as the pointer is used unchecked.
        const Vector2 centre = (quad.corners[0] + quad.corners[2]) * 0.5f;
        Input& input = session.GetEngine().System<Input>();
        input.PressTouch(0, centre);
        // The press gets a frame of its own before the release, so the interface sees the finger
        // down and then up.
        session.Frame(1.0f / 60.0f);
        input.ReleaseTouch(0, centre);
        session.Frame(1.0f / 60.0f);
    }

    nlohmann::ordered_json SavedMissions() {
        auto store = SqliteKeyValueStore::Open(temp.Path() / "data" / "save.db");
        // ASSERT_NE cannot be used in a function that returns a value. On failure the empty result
        // has size 0, which stops the caller at its own check for three entries.
        EXPECT_NE(store, nullptr);
        if (store == nullptr) return {};
        return nlohmann::ordered_json::parse(
            store->GetString("Save_Data"))["missionsInfo"]["missionsInfosToSaves"];
    }

    test::TempDirectory temp;
};

TEST_F(MissionSessionTest, PlayWithTheCryptOpenDrivesTheMissionsAndAClaimPaysXPAndIsSaved) {
    auto session = std::make_unique<GameSession>(Options());
    ASSERT_TRUE(session->Start());
    session->Play(1.0);
    Engine& engine = session->GetEngine();
    // Area 2 opened directly, as its purchase will: the site and the crypt's vaults come, the seal goes.
    engine.Find("Areas/Area2")->GetComponent<AreaManager>()->QuickUnlock();
    engine.Find("Areas/Area2/Site")->SetActive(true);
    engine.Find("Areas/Area2/Crypt/Vaults")->SetActive(true);
    engine.Find("Areas/Area2/Crypt/Sealed")->SetActive(false);
    session->Play(1.0);
    const MissionManager& missions = *MissionManager::Instance();
    // The references below index straight into the list, so a wrong count has to end the test
    // here.
    ASSERT_EQ(missions.Missions().size(), 3u);
    Mission& smelting = *missions.Missions()[0];
    Mission& faithful = *missions.Missions()[1];
    Mission& vaults = *missions.Missions()[2];
    EXPECT_GT(faithful.currentValueToTarget, 0.0f);
    EXPECT_GT(vaults.currentValueToTarget, 0.0f);

    // Coins for the upgrades below, and gold in the wallet for the smelter to melt.
    ConsumableManager::Instance()->silverCoin.value = 1e9;
    ConsumableManager::Instance()->goldBar.value = 1e6;
    const float population = faithful.currentValueToTarget;
    engine.FindObjectOfType<NegotiationSpot>()->DoUpgrades(1, nullptr);
    // One upgrade of this spot adds exactly one to the second mission's progress; the vault
    // upgrade below is only required to raise its own.
    EXPECT_EQ(faithful.currentValueToTarget, population + 1.0f);
    const float capacity = vaults.currentValueToTarget;
    engine.FindObjectOfType<MoneySpot>()->DoUpgrades(1, nullptr);
    EXPECT_GT(vaults.currentValueToTarget, capacity);

    // Plays a minute at a time and stops as soon as the reward is ready, giving up after 15 game
    // minutes. The assertion after it tells the two endings apart.
    for (int minute = 0; minute < 15 && !smelting.RewardAvailable(); ++minute) session->Play(60.0);
    ASSERT_TRUE(smelting.RewardAvailable()) << "smelted " << smelting.currentValueToTarget;
    EXPECT_TRUE(engine.Find("Canvas/Hud/Missions/Badge")->GetComponent<Image>()->IsEnabled());

    TapUi(*session, *engine.Find("Canvas/Hud/Missions"));
    // Gives the popup time to open before its claim button is tapped.
    session->Play(0.3);
    const int xp = GameManager::Instance()->currentPlayerXP();
    TapUi(*session, *engine.Find("Canvas/MissionPopup/Window/Panel/Mission0/Claim"));
    EXPECT_EQ(GameManager::Instance()->currentPlayerXP(), xp + 100);
    EXPECT_EQ(smelting.missionLevel, 1);
    // Copied after the claim and with no play before quitting, so it is the value the save should
    // hold. The mission itself dies with the session, and the reference must not be used after the
    // reset.
    const float smelted = smelting.currentValueToTarget;
    session->Quit();
    session.reset();  // frees the data folder for the next start

    const nlohmann::ordered_json saved = SavedMissions();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0]["missionLevel"], 1);
    // JSON numbers are read as doubles; converting back to float makes the comparison exact.
    EXPECT_EQ(saved[0]["currentValueToTarget"].get<float>(), smelted);
    EXPECT_EQ(saved[0]["missionComplete"], false);

    GameSession reopened(Options());
    ASSERT_TRUE(reopened.Start());
    EXPECT_EQ(MissionManager::Instance()->Missions()[0]->missionLevel, 1);
}

TEST_F(MissionSessionTest, ASaveWithUnsoundMissionsLoadsTheRestAndWritesTheCleanedEntriesBack) {
    {
        // The inner block destroys this session before the database is opened for editing.
        GameSession first(Options());
        ASSERT_TRUE(first.Start());
        first.Play(1.0);
        first.Quit();
    }
    {
        auto store = SqliteKeyValueStore::Open(temp.Path() / "data" / "save.db");
        ASSERT_NE(store, nullptr);
        nlohmann::ordered_json save = nlohmann::ordered_json::parse(store->GetString("Save_Data"));
        // Four entries for three missions: the first has negative progress, the next two are
        // sound, and the last has no mission to go to.
        save["missionsInfo"]["missionsInfosToSaves"] = nlohmann::ordered_json::parse(
            R"([{"missionLevel": 0, "currentValueToTarget": -5.0, "missionComplete": false},
                {"missionLevel": 2, "currentValueToTarget": 3.0, "missionComplete": false},
                {"missionLevel": 1, "currentValueToTarget": 1.0, "missionComplete": true},
                {"missionLevel": 4, "currentValueToTarget": 4.0, "missionComplete": false}])");
        store->SetString("Save_Data", save.dump());
        store->Flush();
    }
    // Must exist before the session starts, because the complaints are logged while the save
    // loads.
    LogCapture log;
    GameSession reopened(Options());
    ASSERT_TRUE(reopened.Start());
    EXPECT_EQ(log.Count("4 entries for 3 missions"), 1);
    EXPECT_EQ(log.Count("progress -5 is negative"), 1);
    const auto& missions = MissionManager::Instance()->Missions();
    // The negative progress is raised to 0 while its neighbours keep their values, so one bad
    // entry does not cost the others.
    EXPECT_EQ(missions[0]->currentValueToTarget, 0.0f);
    EXPECT_EQ(missions[1]->missionLevel, 2);
    EXPECT_TRUE(missions[2]->missionComplete);
    reopened.Quit();

    const nlohmann::ordered_json saved = SavedMissions();
    // The surplus fourth entry is gone from the file too, and the repaired 0 has replaced -5.
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0]["currentValueToTarget"], 0.0);
    EXPECT_EQ(saved[1]["missionLevel"], 2);
    EXPECT_EQ(saved[2]["missionComplete"], true);
}

}  // namespace
}  // namespace nw
