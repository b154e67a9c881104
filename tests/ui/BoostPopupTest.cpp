/*
 * Drives the flying boost popup of the real main scene through simulated touches and frames, with
 * a boost manager added beside it. The fixture builds the Canvas and runs one frame before
 * fetching the popup, so a test can go straight to showing an offer. From there the tests let time
 * pass and read the outcome from the popup window, the manager and the heads-up display. Elements
 * are found by their path below the Canvas, so renaming one in the scene breaks these tests.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "core/BoostManager.h"
#include "core/base/NumberFormatter.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"
#include "platform/Transform.h"
#include "progression/Popup.h"
#include "support/AssetEngine.h"
#include "ui/FlyingBoostPopup.h"

namespace nw {
namespace {

using Json = nlohmann::ordered_json;

/// The main scene's "Canvas" (heads-up display and boost popup) with a boost manager.
class BoostPopupTest : public ::testing::Test {
protected:
    BoostPopupTest() {
        std::ifstream file(std::filesystem::path(NW_SOURCE_DIR) / "assets" / "scenes" / "Game.json");
        const Json scene = Json::parse(file);
        for (const Json& object : scene.at("objects")) {
            // Build takes an array of objects, so the Canvas is wrapped in an array of one and the
            // rest of the scene stays out.
            if (object.value("name", "") == "Canvas") canvasObject = &app.Build(Json::array({object}));
        }
        // GoogleTest's ASSERT macros cannot be used in a constructor, so a missing Canvas is only
        // reported here and the test body still runs.
        EXPECT_NE(canvasObject, nullptr) << "the main scene has no Canvas";
        boosts = &app.engine->CreateGameObject("Boosts").AddComponent<BoostManager>();
        app.engine->Frame(1.0f / 60.0f);
        popup = FlyingBoostPopup::Instance();
    }

    /// Presses and releases a finger on the middle of the element at `path`, `times` times in a row.
    void Tap(const char* path, int times = 1) {
        // The corners are read once, before the loop, so repeated taps land on the same spot even
        // if the element moves meanwhile.
        const ScreenQuad quad = app.At<RectTransform>(*canvasObject, path).ScreenCorners();
        const Vector2 centre = (quad.corners[0] + quad.corners[2]) * 0.5f;
        Input& input = app.engine->System<Input>();
        for (int i = 0; i < times; ++i) {
            // Press and release each get a frame of their own; a double tap therefore takes four
            // frames, about 0.07 s.
            input.PressTouch(0, centre);
            app.engine->Frame(1.0f / 60.0f);
            input.ReleaseTouch(0, centre);
            app.engine->Frame(1.0f / 60.0f);
        }
    }
    // Visibility is read from the label's scale, not from its active flag, and the z of 0 is part
    // of the comparison.
    bool FeedbackShown() {
        return app.Child(*canvasObject, "Hud/BoostTime").GetTransform().LocalScale() ==
               Vector3(1.0f, 1.0f, 0.0f);
    }

    test::AssetEngine app;
    GameObject* canvasObject = nullptr;
    BoostManager* boosts = nullptr;
    FlyingBoostPopup* popup = nullptr;
};

constexpr const char* kPanel = "FlyingBoostPopup/Window/Panel";

TEST_F(BoostPopupTest, TheOfferIsDescribedWithItsFactorAndItsFullLengthInWords) {
    ASSERT_NE(popup, nullptr);
    struct Case {
        FlyingBoostData offer;
        const char* expected;
    };
    // The second offer sets its two times apart, 10 and 90: the expected 1 minutes 30 seconds is
    // 90 s, so the text must use the last field.
    for (const Case& c : {Case{{3.0f, 300.0, 300.0}, "Multiply your gains by 3x for 5 minutes"},
                          Case{{1.5f, 10.0, 90.0}, "Multiply your gains by 1.5x for 1 minutes 30 seconds"}}) {
        popup->Show(c.offer);
        EXPECT_EQ(app.At<TextLabel>(*canvasObject, std::string(kPanel) + "/Description").text, c.expected);
    }
}

TEST_F(BoostPopupTest, ADoubleTapOnTheButtonGrantsTheBoostOnceAsThePopupCloses) {
    ASSERT_NE(popup, nullptr);
    Popup& window = app.At<Popup>(*canvasObject, "FlyingBoostPopup/Window");
    popup->Show({2.0f, 120.0, 120.0});
    app.Play(0.3);
    ASSERT_TRUE(window.IsOpen());

    Tap((std::string(kPanel) + "/Watch").c_str(), 2);
    EXPECT_TRUE(app.Child(*canvasObject, std::string(kPanel) + "/Watch/Loading").ActiveSelf());
    // Together with the 0.5 s played below, this places the grant between 0.7 s and 1.2 s after
    // the second tap.
    app.Play(0.7);
    EXPECT_FALSE(boosts->HasActiveBoost()) << "granted only as the popup closes";
    EXPECT_FALSE(FeedbackShown());
    app.Play(0.5);
    EXPECT_EQ(boosts->currentActiveBoost.multiplier, 2.0f);
    // The boost may already have been running for up to 0.5 s, hence the tolerance; a second grant
    // adding its time would give about 240.
    EXPECT_NEAR(boosts->currentActiveBoost.duration, 120.0, 0.5) << "one grant, not two";
    app.Play(0.3);
    EXPECT_FALSE(window.IsOpen());

    // The running boost's time shows in the heads-up display until it runs out.
    EXPECT_TRUE(FeedbackShown());
    EXPECT_EQ(app.At<TextLabel>(*canvasObject, "Hud/BoostTime").text,
              NumberFormatter::Format(boosts->currentActiveBoost.duration, NumberFormat::Time));
    // Cutting the remaining time to 0.5 s lets the boost run out within the 0.6 s played next.
    boosts->currentActiveBoost.duration = 0.5;
    app.Play(0.6);
    EXPECT_FALSE(FeedbackShown());
    EXPECT_EQ(boosts->multiplier, 1.0f);
}

TEST_F(BoostPopupTest, TheCrossClosesThePopupGrantingNothing) {
    ASSERT_NE(popup, nullptr);
    Popup& window = app.At<Popup>(*canvasObject, "FlyingBoostPopup/Window");
    popup->Show({3.0f, 60.0, 60.0});
    app.Play(0.3);
    Tap((std::string(kPanel) + "/Close").c_str());
    // Longer than the 1.2 s within which the Watch button's grant arrives, so a late grant would
    // be noticed too.
    app.Play(2.0);
    EXPECT_FALSE(window.IsOpen());
    EXPECT_FALSE(boosts->HasActiveBoost());
}

}  // namespace
}  // namespace nw
