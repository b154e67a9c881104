/*
 * Takes the popup for area 1 through a purchase at exactly the price, refusals for lack of money,
 * and the wait for blocks. The tests set the balance, open the popup by focusing on the area's
 * icon and play some frames before they click, since the popup needs time to fade in and to look
 * at the money and blocks again. RaiseAreaOnePyramid comes between opening and buying, because an
 * area with a builder is not for sale until its blocks are delivered.
 */
#include <gtest/gtest.h>

#include <fmt/core.h>

#include "BuyAreaWorld.h"
#include "areas/AreaBuilder.h"
#include "camera_input/CameraController.h"
#include "platform/Image.h"
#include "platform/ScrollSnap.h"
#include "ui/Tab.h"
#include "ui/TabManager.h"
#include "ui/base/TabScroll.h"

namespace nw {
namespace {

using BuyNewPyramidTest = test::BuyAreaWorld;

/// Area 1 is for sale once its pyramid stands: with a builder, the popup starts construction and the
/// blocks are counted as delivered; without one there is nothing to raise.
void RaiseAreaOnePyramid(BuyNewPyramid& popup, AreaManager& area) {
    if (!area.areaBuilder) return;
    // Construction starts once per world. The test for too little money calls this twice in the
    // same world, and on the second pass the start is no longer on offer.
    if (!area.isBuilding) {
        ASSERT_TRUE(popup.OffersStartBuilding());
        popup.startBuildingButton->Click();
        ASSERT_TRUE(area.isBuilding);
    }
    // Sets the count directly instead of waiting for deliveries. A failed ASSERT above leaves this
    // helper but not the calling test, so callers still have to check that the area can be bought.
    area.blocksDelivered = area.blocksNeeded;
}

TEST_F(BuyNewPyramidTest, ExactlyThePriceBuysAreaOneWhoseChainThenRunsAndWhichTheSaveKeeps) {
    const double price = Price(*area1);
    SetCoins(price);
    area1->button->FocusOnArea();
    ASSERT_TRUE(PopupOpen());
    ASSERT_EQ(popup->CurrentArea(), area1);
    Play(0.2f);  // the popup takes taps once it has faded in
    RaiseAreaOnePyramid(*popup, *area1);
    Play(0.2f);
    ASSERT_TRUE(popup->CanBeBought());
    EXPECT_EQ(popup->buttonBg->color, popup->enableColor);

    // Taken right before the click, so that pulses from opening the popup or starting construction
    // do not count.
    const int pulses = engine.GetHaptics().impactPulses;
    // The checks down to the next Play run in the same frame, so the unlock, the payment, the tab
    // and the icon must all change within the click. The popup's closing and area 2's offer are
    // given 0.2 seconds.
    popup->buyButton->Click();
    EXPECT_TRUE(area1->isUnlocked);
    EXPECT_EQ(Coins().value, 0.0);
    EXPECT_EQ(engine.GetHaptics().impactPulses, pulses + 1);
    EXPECT_TRUE(TabManager::Instance()->tabs().at(1)->unlocked);
    EXPECT_TRUE(TabManager::Instance()->tabs().at(1)->tabScroll()->scrollSnap->GetGameObject().ActiveSelf())
        << "the bought area's upgrade list opens";
    EXPECT_FALSE(area1->button->button->GetGameObject().ActiveSelf()) << "the icon is gone";
    for (const char* locked : {"Areas/Area1/LockedPlate", "Areas/Area1/BuySpot"})
        EXPECT_FALSE(engine.Find(locked)->ActiveSelf()) << locked;
    Play(0.2f);
    EXPECT_FALSE(PopupOpen());
    EXPECT_TRUE(CameraController::Instance()->isEnabled);
    EXPECT_TRUE(game->areaManagers[2]->button->button->GetGameObject().ActiveSelf()) << "area 2 is next";
    const nlohmann::json saved = SavedArea(1);
    ASSERT_TRUE(saved.is_object()) << engine.Store().GetString("Save_Data");
    // The default of false makes a record without this entry fail the check.
    EXPECT_EQ(saved.value("isUnlocked", false), true);

    Play(60.0f);
    EXPECT_GT(game->EarnedByArea().at(1), 0.0) << "area 1's chain pays";
}

// The buy control is refused both when the last look saw too little and when the money that look saw
// has gone since, spent by another purchase in the same frame.
TEST_F(BuyNewPyramidTest, TooLittleMoneyAtTheClickBuysNothing) {
    const double price = Price(*area1);
    // Both cases run in one world. That works because a refused purchase leaves the area locked
    // for the next pass.
    for (const bool spentSinceTheLook : {false, true}) {
        SCOPED_TRACE(spentSinceTheLook ? "spent in the same frame" : "one coin too few");
        area1->button->FocusOnArea();
        ASSERT_TRUE(PopupOpen());
        Play(0.2f);
        RaiseAreaOnePyramid(*popup, *area1);
        Play(0.2f);
        // The look and the click in one frame, so that no gain lands between them.
        SetCoins(spentSinceTheLook ? price : price - 1.0);
        // Makes the popup look at the new balance at once: price - 1 leaves the area unaffordable,
        // the full price makes it buyable.
        popup->Setup(*area1);
        ASSERT_EQ(popup->CanBeBought(), spentSinceTheLook);
        if (spentSinceTheLook) {
            // The popup still believes that the area can be bought, so the click has to compare
            // the balance with the price again.
            Coins().Consume(1.0);
        } else {
            EXPECT_EQ(popup->buttonBg->color, popup->disableColor);
        }
        // Calls the handler directly, so a disabled button cannot be what stops the purchase.
        popup->On_Click();
        EXPECT_FALSE(area1->isUnlocked);
        EXPECT_EQ(Coins().value, price - 1.0);
        EXPECT_FALSE(popup->CanBeBought());
        EXPECT_TRUE(PopupOpen());
        Play(0.2f);
        const nlohmann::json saved = SavedArea(1);
        // Passes when there is no record or when the record is locked. The is_object test must
        // come first, since value throws on a JSON null.
        EXPECT_FALSE(saved.is_object() && saved.value("isUnlocked", false));
    }
}

TEST_F(BuyNewPyramidTest, ABuilderAreaStartsFromThePopupAndSellsOnceItsBlocksAreIn) {
    ASSERT_TRUE(area1->areaBuilder) << "the default world raises area 1's pyramid with a builder";
    AreaBuilder& builder = *area1->areaBuilder;
    const int needed = area1->blocksNeeded;
    // With a need of zero, no delivered blocks would already be enough and the wait below would
    // test nothing.
    ASSERT_GT(needed, 0);
    SetCoins(Price(*area1));
    area1->button->FocusOnArea();
    Play(0.2f);
    EXPECT_TRUE(popup->OffersStartBuilding());
    // The balance equals the price, so the missing blocks alone hold the sale back.
    EXPECT_FALSE(popup->CanBeBought()) << "no blocks yet";

    popup->startBuildingButton->Click();
    Play(kFrame);
    EXPECT_TRUE(area1->isBuilding);
    EXPECT_FALSE(popup->OffersStartBuilding());
    EXPECT_FALSE(popup->startBuildingButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(popup->blocksText->text, fmt::format("Blocks 0/{}", needed));
    EXPECT_FALSE(popup->CanBeBought());

    // Meets the need exactly, the lowest count that should open the sale; the frame after it lets
    // the popup take up the change.
    area1->blocksDelivered = needed;
    Play(kFrame);
    EXPECT_EQ(popup->blocksText->text, fmt::format("Blocks {}/{}", needed, needed));
    ASSERT_TRUE(popup->CanBeBought());
    popup->buyButton->Click();
    EXPECT_TRUE(area1->isUnlocked);
    EXPECT_FALSE(builder.GetGameObject().ActiveSelf()) << "the builder goes with the unlock";
}

}  // namespace
}  // namespace nw
