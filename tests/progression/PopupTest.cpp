/*
 * Plays the settings popup's opening and closing in small time steps and checks its state at
 * chosen moments, then checks how the back key picks the popup to close. The fixture puts two
 * copies of one template in a single engine. Checks between two Play calls therefore see the
 * animation halted where the last call left it.
 */
#include <gtest/gtest.h>

#include "platform/Image.h"
#include "platform/Input.h"
#include "progression/Popup.h"
#include "support/AssetEngine.h"

namespace nw {
namespace {

/// Two settings popups, as the game's template builds them (background alpha 180).
class PopupTest : public ::testing::Test {
protected:
    void PressBack() {
        app.engine->System<Input>().PressBack();
        app.Play(0.05);
    }

    // Declaration order matters: first and second need app, and the references below them need
    // first and second.
    test::AssetEngine app;
    GameObject& first = app.Instantiate("SettingsPopup");
    GameObject& second = app.Instantiate("SettingsPopup");
    Popup& a = *first.GetComponent<Popup>();
    Popup& b = *second.GetComponent<Popup>();
    Image& dim = app.At<Image>(first, "Dim");
    Transform& panel = app.Child(first, "Panel").GetTransform();
};

TEST_F(PopupTest, OpeningDimsToItsAlphaThenSpringsThePanelOpenAndClosingPlaysItBack) {
    EXPECT_FALSE(first.ActiveSelf());
    a.Show();
    EXPECT_TRUE(first.ActiveSelf());
    EXPECT_FALSE(a.IsOpen()) << "not open until the animation ends";
    EXPECT_FALSE(dim.raycastTarget);
    // The two openings overlap in one wait of 0.23: by 0.11 the dim has its full alpha, while the
    // panel still needs the next 0.12.
    app.Play(0.11);
    EXPECT_NEAR(dim.color.a, 180.0f / 255.0f, 1e-6f);
    EXPECT_TRUE(dim.raycastTarget) << "taps stop at the background once it is dimmed";
    EXPECT_FALSE(a.IsOpen());
    app.Play(0.12);
    EXPECT_TRUE(a.IsOpen());
    EXPECT_FLOAT_EQ(panel.LocalScale().x, 1.0f);

    a.Hide();
    EXPECT_TRUE(a.IsOpen()) << "open until the closing ends";
    app.Play(0.1);
    EXPECT_FALSE(dim.raycastTarget);
    app.Play(0.1);
    EXPECT_FALSE(a.IsOpen());
    EXPECT_EQ(dim.color.a, 0.0f);
    EXPECT_EQ(panel.LocalScale().x, 0.0f);
    EXPECT_FALSE(first.ActiveSelf());
}

TEST_F(PopupTest, TheBackKeyClosesThePopupShownLastOnePressAtATime) {
    a.Show();
    b.Show();
    app.Play(0.3);
    ASSERT_TRUE(a.IsOpen() && b.IsOpen());

    PressBack();
    app.Play(0.3);
    EXPECT_TRUE(a.IsOpen());
    EXPECT_FALSE(b.IsOpen());

    PressBack();
    app.Play(0.3);
    EXPECT_FALSE(a.IsOpen());

    PressBack();  // nothing is open: nothing happens, nothing breaks
    EXPECT_FALSE(first.ActiveSelf() || second.ActiveSelf());
}

}  // namespace
}  // namespace nw
