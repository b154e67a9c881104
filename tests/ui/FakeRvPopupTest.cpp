/*
 * Follows the countdown popup from its start to its completion callback. The fixture builds the
 * main scene's Canvas and runs a frame, then the test starts the countdown with a counting
 * callback and taps the skip control at each second. Taps must do nothing until the counter reads
 * SKIP, and the callback must run exactly once even when the popup is hidden again.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"
#include "support/AssetEngine.h"
#include "ui/FakeRvPopup.h"

namespace nw {
namespace {

/// The main scene's "Canvas", which holds the countdown popup.
class FakeRvPopupTest : public ::testing::Test {
protected:
    FakeRvPopupTest() {
        std::ifstream file(std::filesystem::path(NW_SOURCE_DIR) / "assets" / "scenes" / "Game.json");
        const nlohmann::ordered_json scene = nlohmann::ordered_json::parse(file);
        for (const auto& object : scene.at("objects")) {
            if (object.value("name", "") == "Canvas")
                canvas = &app.Build(nlohmann::ordered_json::array({object}));
        }
        EXPECT_NE(canvas, nullptr) << "the main scene has no Canvas";
        app.engine->Frame(1.0f / 60.0f);
        popup = FakeRvPopup::Instance();
    }

    // The position is looked up at each tap, and the two frames run here also advance the
    // countdown by about 0.03 s.
    void TapSkip() {
        const ScreenQuad quad = app.At<RectTransform>(*canvas, kSkip).ScreenCorners();
        const Vector2 centre = (quad.corners[0] + quad.corners[2]) * 0.5f;
        Input& input = app.engine->System<Input>();
        input.PressTouch(0, centre);
        app.engine->Frame(1.0f / 60.0f);
        input.ReleaseTouch(0, centre);
        app.engine->Frame(1.0f / 60.0f);
    }
    std::string Counter() { return app.At<TextLabel>(*canvas, "FakeRvPopup/Window/Panel/Skip/Timer").text; }
    bool Open() { return app.Child(*canvas, "FakeRvPopup/Window").ActiveSelf(); }

    static constexpr const char* kSkip = "FakeRvPopup/Window/Panel/Skip";
    test::AssetEngine app;
    GameObject* canvas = nullptr;
    FakeRvPopup* popup = nullptr;
};

TEST_F(FakeRvPopupTest, CountsDownFiveSecondsThenSkipsOnceRunningTheCompletion) {
    ASSERT_NE(popup, nullptr);
    int completions = 0;
    // The callback holds a reference to the local counter, which therefore has to outlive the
    // popup's use of it.
    popup->StartRv([&completions] { ++completions; });
    app.engine->Frame(1.0f / 60.0f);
    EXPECT_TRUE(Open());
    EXPECT_EQ(Counter(), "5");
    for (const char* shown : {"4", "3", "2", "1"}) {
        // The opening frame and the taps add up to about 0.15 s by the end, little enough for
        // every reading to fall in the intended second.
        app.engine->RunFor(1.0);
        EXPECT_EQ(Counter(), shown);
        TapSkip();
        EXPECT_EQ(completions, 0) << "the skip control took a tap at " << shown;
    }
    app.engine->RunFor(1.0);
    EXPECT_EQ(Counter(), "SKIP");
    TapSkip();
    EXPECT_EQ(completions, 1);
    // The completion has already run by now; the window itself may take up to another second to
    // disappear.
    app.engine->RunFor(1.0);
    EXPECT_FALSE(Open());
    // Pressed again, or hidden again by anything else, the completion does not run twice.
    popup->Hide();
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace nw
