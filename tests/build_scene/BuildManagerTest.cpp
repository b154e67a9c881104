/*
 * Checks the loose pieces of the build scene: how the record's counts become pieces, which levels
 * merge, and how a merge or a new block keeps pieces and counts in step. The tests open a
 * BuildSceneWorld, with a record of their own where they need one, and call the build manager
 * directly instead of playing a drag. In blocksPerLevel the entry at index 0 counts level 1, so
 * merging two level 1 pieces turns {5, 0, ...} into {3, 1, ...}. Tests that need a tutorial add
 * its steps by hand, and the first step in the list is the running one.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "BuildSceneWorld.h"
#include "platform/LogCapture.h"
#include "tutorial/TutorialManager.h"

namespace nw::test {
namespace {

std::vector<int> LevelsInScene(const BuildManager& build) {
    std::vector<int> levels;
    // An empty reference is reported as level 0 and not skipped, so a gap left in the list makes
    // the comparison fail.
    for (const Ref<Pieces>& piece : build.piecesInScene) levels.push_back(piece ? piece->level : 0);
    return levels;
}

/// Merges the pieces at those indices of the scene's list as a drop of the first on the second would.
bool Merge(BuildSceneWorld& world, int dragged, int below) {
    Pieces& first = world.Piece(dragged);
    Pieces& second = world.Piece(below);
    // CanMerge has to come first: it refuses pairs without a recipe and leaves the result's level
    // in mergeResultLevel, while CompleteMerge is handed nothing but the two pieces.
    if (!world.build->CanMerge(first.level, second.level)) return false;
    world.build->CompleteMerge(first, second);
    return true;
}

TEST(BuildManagerTest, ANewGameOpensWithThreeLevelOnePiecesOnTheGroundAndAnEmptyGrid) {
    BuildSceneWorld world;
    world.Frame();
    EXPECT_EQ(LevelsInScene(*world.build), (std::vector<int>{1, 1, 1}));
    for (const Ref<Pieces>& piece : world.build->piecesInScene) {
        const Vector3 at = piece->GetTransform().Position();
        // Spawned 3 units up, it falls onto the ground or onto a piece that got there first.
        EXPECT_NEAR(at.y, std::round(at.y), 1e-4f) << "rests on something";
        // Below 2.5 the piece has left its spawn height of 3. Together with the whole number check
        // above, resting heights of 0, 1 or 2 pass.
        EXPECT_LT(at.y, 2.5f);
        // The small margin on both bounds absorbs float rounding for a piece that lies right at
        // the edge.
        EXPECT_GE(at.x, -0.9f - 1e-4f);
        EXPECT_LE(at.x, 1.5f + 1e-4f);
        EXPECT_FALSE(piece->isGrid);
    }
    // Cells have the same type as the loose pieces, and isGrid tells them apart.
    for (const Ref<Pieces>& cell : world.Grid().gridPoints) {
        EXPECT_TRUE(cell->isGrid);
        EXPECT_FALSE(cell->isFilled);
        EXPECT_FALSE(cell->collider->IsEnabled()) << "rays pass through cells";
    }
    EXPECT_FLOAT_EQ(world.cam->fieldOfView, 50.0f);
    EXPECT_FLOAT_EQ(world.build->Grid_Distance(), 5.0f);
    EXPECT_EQ(world.Record().blocksPerLevel, (std::vector<int>{3, 0, 0, 0, 0}));
}

TEST(BuildManagerTest, RecipesMatchTheTwoLevelsInEitherOrderAndNoMergeWithoutATemplate) {
    BuildSceneWorld world;
    struct Case {
        int dragged;
        int below;
        int result;  // 0: no merge
    };
    const Case cases[] = {
        {1, 1, 2}, {1, 2, 3}, {2, 1, 3}, {2, 2, 0}, {1, 3, 0}, {2, 3, 0},  // its result has no template
        {3, 3, 4}, {4, 4, 5}, {5, 5, 0},
    };
    for (const Case& c : cases) {
        // Cleared before every case, because the field keeps its value between calls. After 2 on 1
        // it holds 3, and the refused 2 on 2 that follows would otherwise be judged by that
        // leftover.
        world.build->mergeResultLevel = 0;
        EXPECT_EQ(world.build->CanMerge(c.dragged, c.below), c.result != 0) << c.dragged << " on " << c.below;
        EXPECT_EQ(world.build->mergeResultLevel, c.result) << c.dragged << " on " << c.below;
    }
}

TEST(BuildManagerTest, NoMergeWhileTheTutorialTeachesPlacement) {
    BuildSceneWorld world;
    GameObject& tutorial = world.engine->CreateGameObject("Tutorial");
    TutorialStep& snap = tutorial.AddComponent<TutorialStep>();
    snap.stepName = TutorialStepName::DragAndSnap;
    tutorial.AddComponent<TutorialManager>().steps.emplace_back(&snap);
    // Two level 1 pieces have a recipe, so the running placement step alone is the reason for the
    // refusal.
    EXPECT_FALSE(world.build->CanMerge(1, 1));
}

TEST(BuildManagerTest, AMergeReplacesTwoPiecesWithTheResultWhereTheSecondLayAndStoresTheCounts) {
    BuildSceneWorld world(BuildRecord::Blocks({5, 0, 0, 0, 0}));
    GameObject& tutorial = world.engine->CreateGameObject("Tutorial");
    TutorialStep& merge = tutorial.AddComponent<TutorialStep>();
    merge.stepName = TutorialStepName::Merge;
    TutorialManager& manager = tutorial.AddComponent<TutorialManager>();
    manager.steps.emplace_back(&merge);
    // Moves the second piece to a known spot, so that the position of the result can be compared
    // exactly.
    world.PieceAt(1, 3.0f, -1.0f);
    const int pulses = world.engine->GetHaptics().impactPulses;

    ASSERT_TRUE(Merge(world, 0, 1));
    // Both merged pieces leave the list and the result goes to its end: five level 1 pieces become
    // three, with the level 2 piece at index 3, where the next merge picks it up.
    EXPECT_EQ(LevelsInScene(*world.build), (std::vector<int>{1, 1, 1, 2}));
    EXPECT_EQ(world.Record().blocksPerLevel, (std::vector<int>{3, 1, 0, 0, 0}));
    const Vector3 made = world.Piece(3).GetTransform().Position();
    EXPECT_FLOAT_EQ(made.x, 3.0f);
    EXPECT_FLOAT_EQ(made.z, -1.0f);
    EXPECT_EQ(world.engine->GetHaptics().impactPulses, pulses + 1);
    // The tutorial consists of this one step, so moving on from it ends the tutorial.
    EXPECT_FALSE(manager.IsDuringTutorial()) << "the first merge moves the tutorial on";

    // A level-2 piece dropped on a level-1 piece follows the recipe [1, 2] as well.
    ASSERT_TRUE(Merge(world, 3, 0));
    EXPECT_EQ(LevelsInScene(*world.build), (std::vector<int>{1, 1, 3}));
    world.Close();
    // Using up one level 1 piece and the level 2 piece for a level 3 piece takes {3, 1, 0, 0, 0}
    // to {2, 0, 1, 0, 0}. This is read after closing, so the counts must survive the scene.
    EXPECT_EQ(world.Record().blocksPerLevel, (std::vector<int>{2, 0, 1, 0, 0}));
}

TEST(BuildManagerTest, TheTutorialFingerShowsThePlacementOrTheMergeOfTheRunningStep) {
    BuildSceneWorld world;
    world.build->CheckTutorialTrigger();
    EXPECT_FALSE(world.build->FingerFrom()) << "no tutorial, no finger";

    GameObject& tutorial = world.engine->CreateGameObject("Tutorial");
    TutorialStep& snap = tutorial.AddComponent<TutorialStep>();
    snap.stepName = TutorialStepName::DragAndSnap;
    TutorialStep& merge = tutorial.AddComponent<TutorialStep>();
    merge.stepName = TutorialStepName::Merge;
    TutorialManager& manager = tutorial.AddComponent<TutorialManager>();
    manager.steps = {Ref<TutorialStep>(&snap), Ref<TutorialStep>(&merge)};
    world.build->CheckTutorialTrigger();
    EXPECT_EQ(world.build->FingerFrom().Get(), &world.Piece(0));
    EXPECT_EQ(world.build->FingerTo().Get(), &world.Cell(3));
    // The finger does not follow the step by itself in this test; CheckTutorialTrigger has to be
    // asked again after the advance. It then points from the first piece to the second, both level
    // 1 in a new game.
    manager.AdvanceStep();
    world.build->CheckTutorialTrigger();
    EXPECT_EQ(world.build->FingerFrom().Get(), &world.Piece(0));
    EXPECT_EQ(world.build->FingerTo().Get(), &world.Piece(1));
}

TEST(BuildManagerTest, ABlockFinishedWhileOpenShowsUpAsANewPieceButNoPieceComesFromNothing) {
    BuildSceneWorld world;
    world.main->data->AddBaseBlock(1);
    // No frame is played after the block is added, so the new piece must appear within that call.
    EXPECT_EQ(LevelsInScene(*world.build), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(world.Record().blocksPerLevel[0], 4);

    // Writes ten blocks into the record without touching the scene, which still has its four
    // pieces. The next block is refused, and a piece made for it anyway would show up as a fifth.
    world.Record().blocksPerLevel = {4, 6, 0, 0, 0};
    world.main->data->AddBaseBlock(1);
    EXPECT_EQ(world.build->piecesInScene.size(), 4u) << "a refused block makes no piece";
}

TEST(BuildManagerTest, SavedCountsOutOfRangeAreClampedAndTheRecordFollowsThePieces) {
    LogCapture log;
    BuildSceneWorld world(BuildRecord::Blocks({-4, 250, 1, 0, 0}));
    // The count of -4 is raised to 0 and 250 is cut to 100, which together with the single level 3
    // piece makes 101. The record is expected to hold these corrected counts as well.
    EXPECT_EQ(world.build->piecesInScene.size(), 101u);
    EXPECT_EQ(world.Record().blocksPerLevel, (std::vector<int>{0, 100, 1, 0, 0}));
    EXPECT_TRUE(log.Contains("blocksPerLevel[0] is -4"));
    EXPECT_TRUE(log.Contains("blocksPerLevel[1] is 250"));
}

TEST(BuildManagerTest, FlawedDesignerDataIsReportedAndTheSceneStaysPlayable) {
    LogCapture log;
    // The saved array has five entries for a grid of two cells. Taking its first two would fill
    // cell 0 and leave cell 1 empty, the exact opposite of what is expected below, so the checks
    // show that the whole array is dropped.
    BuildSceneWorld world({.gridFilledBlocks = {true, false, true, true, true}, .lastBuiltIndex = 1});
    EXPECT_TRUE(log.Contains("makes 'NoSuchPiece', which is no piece template"));
    EXPECT_TRUE(log.Contains("grid cell 'B' lies where cell 'A' does"));
    EXPECT_TRUE(log.Contains("wants level 9, which has no piece template"));
    EXPECT_TRUE(log.Contains("has 5 entries for 2 cells"));
    ASSERT_EQ(world.Grid().gridPoints.size(), 2u);
    EXPECT_FALSE(world.Cell(0).isFilled) << "a saved array of the wrong length is ignored";
    EXPECT_TRUE(world.Cell(1).isFilled) << "a cell no piece can fill counts as filled";

    // The one real cell takes a level-1 piece and finishes the building.
    Pieces& piece = world.Piece(0);
    piece.GetTransform().SetPosition(world.Cell(0).GetTransform().Position());
    // Nothing runs between this call and the next check, so CanSnap must itself fill the cell when
    // it succeeds. Cell 1 already counts as filled, which makes this one piece enough to complete
    // the building.
    EXPECT_TRUE(world.Grid().CanSnap(piece));
    EXPECT_TRUE(world.Grid().Has_Completed());
}

}  // namespace
}  // namespace nw::test
