/*
 * Checks what the heads-up display shows, using the main scene's Canvas on top of the game's
 * managers. The tests change the player's record or pay money through the managers, then read the
 * labels, the pool of rising gain texts and the settings popup. Some results are due at once and
 * others only after time has been played, so the order of calls, frames and checks matters
 * throughout. The last test uses a separate gain text made from a template, to show that it
 * restarts properly and leaves the display's pool alone.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "core/base/NumberFormatter.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"
#include "progression/Popup.h"
#include "support/AssetEngine.h"
#include "ui/CanvasManager.h"
#include "ui/base/FeedbackText.h"

namespace nw {
namespace {

using Json = nlohmann::ordered_json;

/// The game's own "Canvas" object from the main scene, on the managers alone: no chain pays meanwhile.
class CanvasManagerTest : public ::testing::Test {
protected:
    CanvasManagerTest() {
        std::ifstream file(std::filesystem::path(NW_SOURCE_DIR) / "assets" / "scenes" / "Game.json");
        const Json scene = Json::parse(file);
        for (const Json& object : scene.at("objects")) {
            if (object.value("name", "") == "Canvas") canvasObject = &app.Build(Json::array({object}));
        }
        EXPECT_NE(canvasObject, nullptr) << "the main scene has no Canvas";
        app.engine->Frame(1.0f / 60.0f);
        canvas = CanvasManager::Instance();
    }

    // The reference points into the live scene, so a label fetched once can be read again after
    // each update.
    TextLabel& Label(const char* path) { return app.At<TextLabel>(*canvasObject, path); }

    test::AssetEngine app;
    GameObject* canvasObject = nullptr;
    CanvasManager* canvas = nullptr;
};

TEST_F(CanvasManagerTest, TheBalanceShowsFormattedAfterEveryPaidJob) {
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(Label("Hud/MoneyText").text, "335") << "the new game's balance";
    // Set directly so that the next payment gives a known sum: 12300 + 45 = 12345.
    app.managers->money->silverCoin.value = 12300.0;
    app.managers->game->GenerateMoney(45.0f);
    const double coins = app.managers->money->silverCoin.value;
    EXPECT_EQ(coins, 12345.0);
    // The 40 is the size put in the tag around the suffix: 12345 becomes 12.3 followed by a K in
    // size 40.
    EXPECT_EQ(Label("Hud/MoneyText").text, NumberFormatter::Format(coins, NumberFormat::Value, false, 40.0f));
    EXPECT_EQ(Label("Hud/MoneyText").text, "12.3<size=40>K</size>");

    // The income moves once a second, by what came in during it.
    EXPECT_EQ(Label("Hud/IncomeText").text, "+0 /min");
    // Slightly more than a second, so that the first income update has certainly happened.
    app.Play(1.1);
    EXPECT_EQ(Label("Hud/IncomeText").text, "+45 /min");
    app.managers->game->GenerateMoney(1000.0f);  // 1010 with its 1 % of gains
    // The payment has been made but no time has passed, so the label still holds the previous
    // figure.
    EXPECT_EQ(Label("Hud/IncomeText").text, "+45 /min");
    app.Play(1.0);
    // The earlier 45 still counts: 45 + 1010 = 1055, shown as 1.05K.
    EXPECT_EQ(Label("Hud/IncomeText").text, "+1.05K /min");
}

TEST_F(CanvasManagerTest, SixGainsAtOnceUseTheFivePooledTextsAndASixthThatJoinsThePool) {
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->PooledTexts(), 5);
    // No frame runs between the calls, so no text can finish and return to the pool; the sixth
    // call finds it empty and has to create one.
    for (int i = 1; i <= 6; ++i) canvas->ShowFeedbackText(10.0 * i);
    EXPECT_EQ(canvas->CreatedTexts(), 6);
    EXPECT_EQ(canvas->PooledTexts(), 0);

    int rising = 0;
    const RectTransform& point = app.At<RectTransform>(*canvasObject, "Hud/FeedbackPoint");
    for (const FeedbackText* text : app.engine->FindObjectsOfType<FeedbackText>()) {
        // Texts that are not showing are skipped, so the count covers just the six gains on their
        // way up.
        if (!text->IsShowing()) continue;
        ++rising;
        // This holds only because no frame has run since the calls; one frame later the texts
        // could have left the point.
        EXPECT_EQ(text->rect->anchoredPosition, point.anchoredPosition) << "starts at the feedback point";
    }
    EXPECT_EQ(rising, 6);
    // Long enough for a whole rise, after which all six texts are back, the extra one included.
    app.Play(0.85);
    EXPECT_EQ(canvas->PooledTexts(), 6);
    canvas->ShowFeedbackText(1.0);
    EXPECT_EQ(canvas->CreatedTexts(), 6) << "the pool serves the next gain";
}

TEST_F(CanvasManagerTest, TheBlockCountIsRedOnlyWhileTheStockIsFull) {
    ASSERT_NE(canvas, nullptr);
    PlayerData& record = app.managers->data->Player_Data();
    TextLabel& blocks = Label("Hud/BlocksText");
    // Each pair is a block count and whether it must be red. 9 and 10 sit on either side of the
    // limit, while 12 shows that going beyond it stays red.
    for (auto [first, red] : {std::pair{10, true}, {9, false}, {12, true}, {0, false}}) {
        // The other levels are 0, so the number shown equals the first entry. The record is
        // written before UpdateBlockText, which brings the label up to date.
        record.blocksPerLevel = {first, 0, 0, 0, 0};
        canvas->UpdateBlockText();
        EXPECT_EQ(blocks.text, std::to_string(first));
        // The green channel tells the colours apart: 0 when full and 1 otherwise, while the red
        // channel stays at 1 in both.
        EXPECT_EQ(blocks.color.g, red ? 0.0f : 1.0f) << first << " blocks";
        EXPECT_EQ(blocks.color.r, 1.0f);
    }
}

TEST_F(CanvasManagerTest, TheGearOpensTheSettingsAndTheirCrossClosesThem) {
    const auto tap = [&](const char* path) {
        const ScreenQuad quad = app.At<RectTransform>(*canvasObject, path).ScreenCorners();
        const Vector2 centre = (quad.corners[0] + quad.corners[2]) * 0.5f;
        Input& input = app.engine->System<Input>();
        input.PressTouch(0, centre);
        app.engine->Frame(1.0f / 60.0f);
        input.ReleaseTouch(0, centre);
        // Gives the popup 0.3 s to finish opening or closing before the test looks at it.
        app.Play(0.3);
    };
    Popup& settings = app.At<Popup>(*canvasObject, "SettingsPopup");
    tap("Hud/Gear");
    EXPECT_TRUE(settings.IsOpen());
    tap("SettingsPopup/Panel/Close");
    EXPECT_FALSE(settings.IsOpen());
}

TEST_F(CanvasManagerTest, AWorldTextGivenANewAmountWhileRisingStartsAgainFromItsPlace) {
    GameObject& gain = app.Instantiate("GainText");
    app.engine->Frame(1.0f / 60.0f);
    FeedbackText& text = app.At<FeedbackText>(gain, "Canvas/Label");
    TextLabel& label = app.At<TextLabel>(gain, "Canvas/Label");
    // Taken before the first amount is set, as the place every later rise has to start from.
    const float start = text.rect->anchoredPosition.y;

    text.SetFeedbackText(5.0f);
    EXPECT_EQ(label.text, "+5");
    EXPECT_EQ(label.color.a, 1.0f);
    app.Play(0.4);
    EXPECT_GT(text.rect->anchoredPosition.y, start + 10.0f);
    // Given in the middle of the rise. The text must jump back at once, with no frame in between,
    // as the check on its position shows.
    text.SetFeedbackText(1500.0f);
    EXPECT_EQ(label.text, "+1.5K");
    EXPECT_EQ(text.rect->anchoredPosition.y, start);
    app.Play(0.85);
    // The end is measured from the original place; a restart from the half-risen position would
    // finish higher than start + distanceY.
    EXPECT_FLOAT_EQ(text.rect->anchoredPosition.y, start + text.distanceY);
    EXPECT_EQ(label.color.a, 0.0f) << "faded out at the end of the rise";
    EXPECT_EQ(canvas->CreatedTexts(), 5) << "a spot's own text is not the display's";
}

}  // namespace
}  // namespace nw
