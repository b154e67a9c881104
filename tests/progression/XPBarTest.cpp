/*
 * Drives the XP bar of the real Hud template through the game manager and checks slider, texts and
 * reward pulse. Experience goes in through GainPlayerXP, and frames are then played so that the
 * bar can move to its new place.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/base/PlayerDataSO.h"
#include "platform/Slider.h"
#include "platform/TextLabel.h"
#include "platform/Tweens.h"
#include "progression/XPBar.h"
#include "support/AssetEngine.h"

namespace nw {
namespace {

/// The display's XP bar over a level table of 50, 120 and 300 experience paying 5, 10 and 20 Diamond.
class XPBarTest : public ::testing::Test {
protected:
    // The members below are built before this body runs, so the Hud already exists when the level
    // table and the starting experience arrive.
    XPBarTest() {
        auto levels = std::make_shared<PlayerDataSO>();
        for (auto [xp, diamonds] : {std::pair{50, 5.0}, {120, 10.0}, {300, 20.0}}) {
            PlayerLevel level;
            level.xpRequirement = xp;
            level.reward.consumables = {{diamonds, ConsumableType::Diamond}};
            levels->playerLevels.push_back(level);
        }
        game().playerDataSO = levels;
        game().LoadPlayerStatus(0);
    }

    GameManager& game() { return *app.managers->game; }
    bool Pulsing() { return app.engine->System<Tweens>().IsTweening(&diamond.GetTransform()); }

    // Declaration order matters: `hud` is made by `app`, and the references after it are looked up
    // in `hud`.
    test::AssetEngine app;
    GameObject& hud = app.Instantiate("Hud");
    Slider& slider = app.At<Slider>(hud, "XP/Track");
    TextLabel& xpText = app.At<TextLabel>(hud, "XP/Track/XPText");
    TextLabel& rewardText = app.At<TextLabel>(hud, "XP/RewardText");
    GameObject& diamond = app.Child(hud, "XP/Diamond");
};

TEST_F(XPBarTest, TheFirstRefreshEmptiesAFullerBarQuietlyAndLaterLevelUpsPulseTheReward) {
    slider.SetValue(0.8f);  // what the bar showed before the game's state was known
    // A single frame has to bring the bar from 0.8 to 0, so this first change is a jump and not a
    // slide.
    app.engine->Frame(1.0f / 60.0f);
    EXPECT_EQ(slider.Value(), 0.0f);
    EXPECT_FALSE(Pulsing());
    app.Play(0.5);
    EXPECT_EQ(xpText.text, "0/50");
    EXPECT_EQ(rewardText.text, "5");

    game().GainPlayerXP(25);
    EXPECT_FALSE(Pulsing());
    app.Play(0.35);
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
    EXPECT_EQ(xpText.text, "25/50");

    game().GainPlayerXP(30);  // 55: level 1 reached, 5 of the next 70
    EXPECT_EQ(slider.Value(), 0.0f) << "the bar wraps at once";
    EXPECT_TRUE(Pulsing());
    app.Play(0.15);
    EXPECT_NEAR(diamond.GetTransform().LocalScale().x, 1.5f, 0.05f);
    app.Play(0.25);
    EXPECT_FLOAT_EQ(diamond.GetTransform().LocalScale().x, 1.0f) << "up and back";
    // The bar measures progress within the level, (55 - 50) / (120 - 50), while the text shows
    // total experience against the next threshold.
    EXPECT_FLOAT_EQ(slider.Value(), 5.0f / 70.0f);
    EXPECT_EQ(xpText.text, "55/120");
    EXPECT_EQ(rewardText.text, "10");
}

TEST_F(XPBarTest, PastTheLastLevelTheBarIsEmptyAndNoRewardIsOffered) {
    app.Play(0.1);
    // One grant passes all three thresholds, the last being 300.
    game().GainPlayerXP(1000);
    app.Play(0.4);
    EXPECT_EQ(slider.Value(), 0.0f);
    EXPECT_EQ(xpText.text, "-/-");
    EXPECT_EQ(rewardText.text, XPBar::kNoRewardText);
}

}  // namespace
}  // namespace nw
