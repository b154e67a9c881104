#include <gtest/gtest.h>

#include "BuyAreaWorld.h"
#include "camera_input/CameraController.h"
#include "platform/Image.h"
#include "platform/KeyValueStore.h"
#include "platform/LogCapture.h"
#include "platform/ScrollSnap.h"
#include "ui/Tab.h"
#include "ui/TabManager.h"
#include "ui/base/TabScroll.h"

namespace nw {
namespace {

using BuyAreaButtonTest = test::BuyAreaWorld;

TEST_F(BuyAreaButtonTest, AreaOnesIconIsLitAndBouncesWhileThePlayerCanPayAndAreaTwosWaitsHidden) {
    BuyAreaButton& icon = *area1->button;
    ASSERT_TRUE(icon.button->GetGameObject().ActiveSelf());
    EXPECT_EQ(icon.valueText->text, "5K");
    EXPECT_FALSE(game->areaManagers[2]->button->button->GetGameObject().ActiveSelf())
        << "area 2 is offered once area 1 is bought";

    const double price = Price(*area1);
    // An exact balance is enough.
    for (const double coins : {price - 1.0, price, price - 1.0}) {
        SCOPED_TRACE(coins);
        SetCoins(coins);
        icon.CheckButtons();  // what every fixed step does, here before any gain can land
        const bool lit = coins >= price;
        EXPECT_EQ(icon.bg->color, lit ? icon.enableColor : icon.disableColor);
        EXPECT_EQ(icon.point->color, lit ? icon.enableColor : icon.disableColor);
        EXPECT_EQ(icon.button->IsEnabled(), lit);
        EXPECT_EQ(icon.IsBouncing(), lit);
    }
}

TEST_F(BuyAreaButtonTest, TappingTheIconOpensAreaOnesTabWithItsPopupAndAnotherTabClosesIt) {
    // The player scrolls to area 1 and can pay for it: a grey icon takes no taps.
    CameraController::Instance()->CenterAt(area1->GetTransform().Position(), false, 0.0f, {});
    SetCoins(Price(*area1));
    Play(2.0f);
    TapWorld(area1->button->button->GetTransform().Position());
    const TabManager& tabs = *TabManager::Instance();
    EXPECT_EQ(tabs.currentTab(), tabs.tabs().at(1).Get());
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(popup->CurrentArea(), area1);
    EXPECT_EQ(popup->priceText->text, "5K");
    const ScrollSnap* areaOneList = tabs.tabs().at(1)->tabScroll()->scrollSnap.Get();
    ASSERT_NE(areaOneList, nullptr);
    EXPECT_FALSE(areaOneList->GetGameObject().ActiveSelf()) << "a locked area's spots are not for sale";

    TabManager::Instance()->SelectTab(0, false);
    Play(0.2f);
    EXPECT_FALSE(PopupOpen());
    EXPECT_FALSE(area1->isUnlocked);
}

// Each milestone is sent once per installation, marked in the store; a balance that falls below half
// the price and comes back does not send it again.
TEST_F(BuyAreaButtonTest, TheHalfPriceMilestoneOfAreaOneIsSentOnce) {
    LogCapture log;
    const double half = Price(*area1) / 2.0;
    for (const double coins : {half - 1.0, half, 0.0, half + 100.0}) {
        SetCoins(coins);
        Play(0.1f);
    }
    EXPECT_EQ(log.Count("PROG L2_HalfMoneyToBuy"), 1);
    EXPECT_EQ(engine.Store().GetString("L2_HalfMoneyToBuy"), "true");
    EXPECT_EQ(log.Count("PROG L2_EnoughMoneyToBuy"), 0);
    EXPECT_EQ(log.Count("PROG L3_HalfMoneyToBuy"), 0) << "area 2 is not for sale yet";
}

}  // namespace
}  // namespace nw
