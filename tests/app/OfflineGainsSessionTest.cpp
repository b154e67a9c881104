/*
 * Checks the reward offered for time spent away by playing the default game once, moving the login
 * time in its save, and starting a second session on the same folder. The shift stands in for real
 * waiting: a positive one must bring up the offer screen and pay on the accept tap, a negative one
 * must offer nothing. SaveAndGoAway therefore has to run before the second session is created.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "GameSession.h"
#include "core/DataManager.h"
#include "core/OfflineGains.h"
#include "core/base/ConsumableManager.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/LocalDateTime.h"
#include "platform/RectTransform.h"
#include "platform/SqliteKeyValueStore.h"
#include "support/QuietSession.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

/// The default game played once, then reopened as if its last save had been `away` ago.
class OfflineGainsSessionTest : public ::testing::Test {
protected:
    // Returns nothing so that the ASSERT macros can be used; a failure leaves just this helper,
    // and the calling test goes on.
    void SaveAndGoAway(std::chrono::minutes away) {
        {
            SessionOptions options = test::QuietSession(dataDirectory);
            options.completeIntro = true;
            GameSession first(options);
            ASSERT_TRUE(first.Start());
            first.Play(1.0);
            first.Quit();
        }
        auto store = SqliteKeyValueStore::Open(dataDirectory / "save.db");
        ASSERT_NE(store, nullptr);
        nlohmann::ordered_json save = nlohmann::ordered_json::parse(store->GetString("Save_Data"));
        const auto last = LocalDateTime::Parse(save["lastLogin"].get<std::string>());
        ASSERT_TRUE(last.has_value());
        // Subtracting puts the login into the past: with 90 minutes, 12:00 becomes 10:30. A
        // negative span moves it into the future, as if the clock had been set back.
        save["lastLogin"] = LocalDateTime::Format(*last - away);
        store->SetString("Save_Data", save.dump());
        store->Flush();
    }

    void TapUi(GameSession& session, const GameObject& object) {
        const ScreenQuad quad = object.GetComponent<RectTransform>()->ScreenCorners();
        const Vector2 centre = (quad.corners[0] + quad.corners[2]) * 0.5f;
        Input& input = session.GetEngine().System<Input>();
        input.PressTouch(0, centre);
        session.Frame(1.0f / 60.0f);
        input.ReleaseTouch(0, centre);
        session.Frame(1.0f / 60.0f);
    }

    test::TempDirectory temp;
    // Built from temp, so it has to be declared after it.
    std::filesystem::path dataDirectory = temp.Path() / "data";
};

TEST_F(OfflineGainsSessionTest, TheDefaultGameOffersTheTimeAwayAndPaysItOnTheAcceptTap) {
    SaveAndGoAway(std::chrono::minutes(90));
    GameSession second(test::QuietSession(dataDirectory));
    ASSERT_TRUE(second.Start());
    OfflineGains* screen = DataManager::Instance()->offlineGainsScreen.Get();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->GetGameObject().ActiveSelf());
    EXPECT_EQ(screen->valueGained, 90 * 1 * 2);  // only the first area is unlocked

    second.Play(2.0);  // fully open
    ConsumableManager& money = *ConsumableManager::Instance();
    // Both balances are taken right before the tap, so little but the reward itself can lie
    // between them and the checks.
    const double coins = money.silverCoin.value;
    const double gold = money.goldBar.value;
    ASSERT_NE(screen->acceptButton.Get(), nullptr);
    TapUi(second, screen->acceptButton->GetGameObject());
    // The chains keep earning meanwhile, so the coins grow by at least the offer.
    EXPECT_GE(money.silverCoin.value, coins + 180.0);
    // The 180 coins above are 90 * 1 * 2 from the offer; the gold part is read from the screen,
    // which is still alive after the tap.
    EXPECT_GE(money.goldBar.value, gold + screen->secondValueGained);
    second.Play(1.0);
    // The screen closes over time, so it gets a second of play before it must be inactive.
    EXPECT_FALSE(screen->GetGameObject().ActiveSelf());
}

TEST_F(OfflineGainsSessionTest, AClockSetBackOffersNothingAndReportsNoNegativeTime) {
    // The login now lies 171 minutes in the future.
    SaveAndGoAway(std::chrono::minutes(-171));
    GameSession second(test::QuietSession(dataDirectory));
    ASSERT_TRUE(second.Start());
    EXPECT_FALSE(DataManager::Instance()->offlineGainsScreen->GetGameObject().ActiveSelf());
    // The line break is part of the search, so the number must be exactly 0 and not merely begin
    // with it.
    EXPECT_NE(second.Report().find("Minutes away: 0\n"), std::string::npos) << second.Report();
}

}  // namespace
}  // namespace nw
