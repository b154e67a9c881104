/*
 * Opens the statistics popup by tapping its button in the main scene's Canvas and compares the
 * figures shown with the player's record. Each test fills the record first, then taps and reads
 * the value label of each row it needs. The first also changes the record while the popup is open,
 * to show that the labels keep up, and the second covers a record with no lifetime figures.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"
#include "progression/Popup.h"
#include "support/AssetEngine.h"

namespace nw {
namespace {

using Json = nlohmann::ordered_json;

/// The game's own canvas from the main scene, on the managers alone, tapped as a player would.
class StatisticsScreenTest : public ::testing::Test {
protected:
    StatisticsScreenTest() {
        std::ifstream file(std::filesystem::path(NW_SOURCE_DIR) / "assets" / "scenes" / "Game.json");
        const Json scene = Json::parse(file);
        for (const Json& object : scene.at("objects")) {
            if (object.value("name", "") == "Canvas") canvas = &app.Build(Json::array({object}));
        }
        EXPECT_NE(canvas, nullptr) << "the main scene has no Canvas";
        app.engine->Frame(1.0f / 60.0f);
    }

    void Tap(const char* path) {
        const ScreenQuad quad = app.At<RectTransform>(*canvas, path).ScreenCorners();
        const Vector2 centre = (quad.corners[0] + quad.corners[2]) * 0.5f;
        Input& input = app.engine->System<Input>();
        input.PressTouch(0, centre);
        app.engine->Frame(1.0f / 60.0f);
        input.ReleaseTouch(0, centre);
        // Leaves 0.3 s for a popup to open or close, so callers can check it straight after the
        // tap.
        app.Play(0.3);
    }

    // The row is the name of an element in the panel, whose child Value holds the text.
    std::string Value(const std::string& row) {
        return app.At<TextLabel>(*canvas, "StatisticsScreen/Window/Panel/" + row + "/Value").text;
    }

    test::AssetEngine app;
    GameObject* canvas = nullptr;
};

TEST_F(StatisticsScreenTest, TheHudButtonOpensTheFiguresAndTheCrossClosesThem) {
    PlayerData& record = app.managers->data->Player_Data();
    record.totalMoneyEarned = 1'234'567.0;
    // The values go in by position, so they depend on the order of the struct's fields. The time
    // is 11045 s, or 3 h 4 min 5 s.
    record.statistics = {98'765'432.0, 3 * 3600.0 + 4 * 60.0 + 5.0, 2, 4'321.0, 150.0};
    Popup& popup = app.At<Popup>(*canvas, "StatisticsScreen/Window");

    Tap("Hud/Statistics");
    ASSERT_TRUE(popup.IsOpen());
    EXPECT_EQ(Value("RunEarned"), "1.23M");
    // Figures are cut, not rounded: 98.765432 million reads 98.7M, where rounding would give
    // 98.8M.
    EXPECT_EQ(Value("LifetimeEarned"), "98.7M");
    EXPECT_EQ(Value("Ascensions"), "2");
    EXPECT_EQ(Value("BestIncome"), "4.32K");
    EXPECT_EQ(Value("PointsSpent"), "150");
    // rfind with position 0 tests for a prefix, so nothing depends on what follows the minutes.
    EXPECT_EQ(Value("TimePlayed").rfind("3h 4m", 0), 0u) << Value("TimePlayed");

    // The figures follow the game while the popup is open.
    record.statistics.ascensions = 3;
    app.Play(0.1);
    EXPECT_EQ(Value("Ascensions"), "3");

    Tap("StatisticsScreen/Window/Panel/Close");
    EXPECT_FALSE(popup.IsOpen());
}

TEST_F(StatisticsScreenTest, ARecordWithoutLifetimeFiguresStillReadsSensibly) {
    PlayerData& record = app.managers->data->Player_Data();
    record.totalMoneyEarned = 500.0;  // a save from before the lifetime total was kept
    // Resets every statistic to its default; the lifetime row then has to show the 500 of the
    // current run.
    record.statistics = {};
    Tap("Hud/Statistics");
    EXPECT_EQ(Value("LifetimeEarned"), "500");
    EXPECT_EQ(Value("RunEarned"), "500");
}

}  // namespace
}  // namespace nw
