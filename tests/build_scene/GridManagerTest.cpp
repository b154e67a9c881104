/*
 * Checks how the grid accepts, previews and saves pieces, and what follows when a building is
 * completed. The tests bypass the dragger: they create a piece, put it near the cells and call the
 * grid directly. CanSnap is more than a question, since a true answer has also filled the cell,
 * paid coins and updated the record. PreviewSnap moves the piece onto a cell and remembers which
 * one it felt last.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "BuildSceneWorld.h"
#include "core/base/ConsumableManager.h"
#include "platform/LogCapture.h"

namespace nw::test {
namespace {

/// A piece of that level held at a place, as the dragger leaves it before asking the grid.
Pieces& HeldAt(BuildSceneWorld& world, int level, Vector3 place) {
    Pieces* piece = world.build->InstantiatePiece(level, false, nullptr);
    piece->GetTransform().SetPosition(place);
    return *piece;
}

double Coins(BuildSceneWorld& world) {
    return world.main->money->silverCoin.value;
}

TEST(GridManagerTest, OnlyTheNearestCellCountsAndItMustBeEmptyOfTheLevelAndWithinRange) {
    struct Case {
        const char* what;
        int level;
        Vector3 place;
        int prefilled;  // -1: none
        int placedOn;   // -1: refused
    };
    // The cells stand at y = 2, so a place 3.5 high over cell 1 is 1.5 away, the furthest that
    // still counts. At x = 0.5 cell 1 is 0.5 away and cell 2 is 0.7 away; the level-2 piece is
    // refused although cell 2 is in range, because the nearest cell is chosen before levels are
    // compared.
    const Case cases[] = {
        {"exactly at the range", 1, Vector3(0, 3.5f, 5), -1, 1},
        {"just beyond the range", 1, Vector3(0, 3.5001f, 5), -1, -1},
        {"the nearest of two suitable cells", 1, Vector3(-2.5f, 2, 5), -1, 0},
        {"a piece of a level no cell wants", 4, Vector3(0, 2, 5), -1, -1},
        {"a level-1 cell nearest, a level-2 cell just behind", 2, Vector3(0.5f, 2, 5), -1, -1},
        {"the level-2 cell nearest", 2, Vector3(1.0f, 2, 5), -1, 2},
        {"the nearest cell already filled", 1, Vector3(0, 2, 5), 1, -1},
    };
    for (const Case& c : cases) {
        // A fresh world for each case, so filled cells and paid coins do not carry over.
        BuildSceneWorld world;
        if (c.prefilled >= 0) world.Cell(c.prefilled).isFilled = true;
        Pieces& piece = HeldAt(world, c.level, c.place);
        const double before = Coins(world);
        EXPECT_EQ(world.Grid().CanSnap(piece), c.placedOn >= 0) << c.what;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(world.Cell(i).isFilled, i == c.placedOn || i == c.prefilled)
                << c.what << ", cell " << i;
        }
        EXPECT_EQ(Coins(world) - before, c.placedOn >= 0 ? 20.0 : 0.0) << c.what;
    }
}

TEST(GridManagerTest, ThePreviewSeatsThePieceAndGivesFeedbackOncePerNewCell) {
    BuildSceneWorld world;
    world.Frame();
    LogCapture log;
    const int pulses = world.engine->GetHaptics().impactPulses;
    Pieces& piece = HeldAt(world, 1, Vector3(0));
    const auto previewAt = [&](Vector3 place) {
        // PreviewSnap moves the piece itself, so each call first puts it back where a finger would
        // hold it.
        piece.GetTransform().SetPosition(place);
        world.Grid().PreviewSnap(piece);
    };
    previewAt(Vector3(0.3f, 2.2f, 5));
    EXPECT_EQ(piece.GetTransform().Position(), world.Cell(1).GetTransform().Position());
    EXPECT_FALSE(world.Cell(1).GetGameObject().ActiveSelf()) << "the ghost makes way for the piece";
    previewAt(Vector3(-0.3f, 2.1f, 5));
    previewAt(Vector3(0.2f, 1.9f, 5));
    EXPECT_EQ(world.engine->GetHaptics().impactPulses, pulses + 1) << "wiggling on one cell";

    // Cell 0 gives the second pulse and the return to cell 1 the third: the last cell is
    // remembered, not all those visited.
    previewAt(Vector3(-2.8f, 2, 5));
    EXPECT_TRUE(world.Cell(1).GetGameObject().ActiveSelf()) << "the ghost is back once the piece left";
    previewAt(Vector3(0, 2.4f, 5));
    EXPECT_EQ(world.engine->GetHaptics().impactPulses, pulses + 3);
    EXPECT_EQ(log.Count("treme treme"), 3);

    previewAt(Vector3(0, 8, 5));
    EXPECT_EQ(world.engine->GetHaptics().impactPulses, pulses + 3) << "out of range: no preview";
}

TEST(GridManagerTest, EachPlacementIsSavedAtOnceAndAReopenedGridShowsTheSameCellsFilled) {
    BuildRecord record;
    std::string saved;
    {
        // This world ends with the block, before the second one opens, so the text and the flags
        // are copied out first.
        BuildSceneWorld world;
        EXPECT_TRUE(world.Grid().CanSnap(HeldAt(world, 2, Vector3(1.2f, 2, 5))));
        EXPECT_EQ(world.Record().gridFilledBlocks, (std::vector<bool>{false, false, true, false}));
        world.Frame();
        saved = world.engine->Store().GetString("Save_Data");
        record.gridFilledBlocks = world.Record().gridFilledBlocks;
    }
    // With exceptions off, unreadable text gives a value that is no object, so the assertion fails
    // instead of the parser throwing.
    const nlohmann::json text = nlohmann::json::parse(saved, nullptr, false);
    ASSERT_TRUE(text.is_object()) << "the placement reached the store";
    EXPECT_EQ(text.value("gridFilledBlocks", nlohmann::json()), nlohmann::json({false, false, true, false}));

    BuildSceneWorld reopened(record);
    EXPECT_TRUE(reopened.Cell(2).isFilled);
    EXPECT_FALSE(reopened.Cell(0).isFilled);
}

TEST(GridManagerTest, TheLastPiecePaysBothGainsAdvancesTheBuildingOnceAndLeavesAfterTheReveal) {
    // Cells 0 to 2 start filled, so one level-3 piece on cell 3 completes the building.
    BuildSceneWorld world({.gridFilledBlocks = {true, true, true, false}});
    int revealed = 0;
    const Subscription revealedToken = GridManager::OnBuildingRevealed.Subscribe([&revealed] { ++revealed; });
    // What the game pays for the two flat amounts, whatever its upgrades and boosts.
    const double paid = world.main->game->GenerateMoney(20.0f) + world.main->game->GenerateMoney(500.0f);
    const double before = Coins(world);

    EXPECT_TRUE(world.Grid().CanSnap(HeldAt(world, 3, Vector3(4, 2, 5))));
    EXPECT_EQ(Coins(world) - before, paid);
    EXPECT_EQ(world.Record().lastBuiltIndex, 1);
    EXPECT_TRUE(world.Record().gridFilledBlocks.empty()) << "cleared in the step that advanced the index";
    EXPECT_FALSE(world.canvas->GetGameObject().ActiveSelf());
    EXPECT_TRUE(world.Grid().fullHouseAnim->GetGameObject().ActiveSelf());

    world.Play(1.1);
    EXPECT_FALSE(world.Cell(0).GetGameObject().ActiveSelf()) << "the finished building stands alone";
    EXPECT_EQ(revealed, 0);
    world.Play(2.0);
    EXPECT_EQ(revealed, 1);
    // Read again after the reveal, which must not advance the index a second time.
    EXPECT_EQ(world.Record().lastBuiltIndex, 1);
}

}  // namespace
}  // namespace nw::test
