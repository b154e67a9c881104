/*
 * Checks picking up, dropping, placing and merging pieces with a finger in a build scene assembled
 * in code. The tests turn world positions into screen points, feed touches there, step the engine
 * by frames, then read the dragger, the pieces and the saved record. Tweens advance with the
 * frames, so a timed effect needs enough of them before it is checked. Pieces are named by their
 * index in piecesInScene, which shifts when pieces are removed.
 */
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "BuildSceneWorld.h"
#include "tutorial/TutorialManager.h"

namespace nw::test {
namespace {

/// Three level-1 pieces and one level-3 piece laid out in a row on the ground before the camera.
struct DraggerTest : ::testing::Test {
    // The counts run by level, so the level-1 pieces take indices 0 to 2 and the level-3 piece
    // index 3.
    BuildSceneWorld world{BuildRecord::Blocks({3, 0, 1, 0, 0})};

    void SetUp() override {
        world.PieceAt(0, -2.0f, 0.0f);
        world.PieceAt(1, 0.0f, 0.0f);
        world.PieceAt(2, 2.0f, 0.0f);
        world.PieceAt(3, 4.0f, 0.0f);
        world.AddOutlines();
        world.Frame();
    }

    // Projects the piece's present position, so ask again after the piece has moved.
    Vector2 Over(int piece) { return world.ScreenOf(world.Piece(piece).GetTransform().Position()); }
    Vector2 OverCell(int cell) { return world.ScreenOf(world.Cell(cell).GetTransform().Position()); }
    Input& TheInput() { return world.engine->System<Input>(); }
};

TEST_F(DraggerTest, APressOnTheGroundOrOnACellPicksNothingUp) {
    for (const Vector2 point : {world.ScreenOf(Vector3(-1, -0.5f, 3)), OverCell(1)}) {
        TheInput().PressTouch(0, point);
        world.Frame();
        EXPECT_FALSE(world.dragger->dragging);
        TheInput().ReleaseTouch(0, point);
        world.Frame();
    }
}

TEST_F(DraggerTest, APickedUpPieceIsLiftedHighlightedWithItsLevelAndDrawnOnTop) {
    Pieces& held = world.Piece(0);
    TheInput().PressTouch(0, Over(0));
    world.Play(0.3);
    EXPECT_TRUE(world.dragger->dragging);
    EXPECT_EQ(world.dragger->draggable.Get(), &held);
    EXPECT_FLOAT_EQ(held.GetTransform().LocalScale().x, 1.5f);
    EXPECT_FALSE(held.collider->IsEnabled());
    EXPECT_TRUE(held.rb->isKinematic);
    EXPECT_FLOAT_EQ(held.mat->GetFloat("_ZTest"), 8.0f);
    EXPECT_TRUE(world.Piece(1).outline->IsEnabled()) << "a candidate for a merge";
    EXPECT_FALSE(world.Piece(3).outline->IsEnabled()) << "another level";
    // At scale 1.5 a unit piece has a half height of 0.75; with its bottom on the ground at -0.5,
    // its centre comes to 0.25.
    EXPECT_NEAR(held.GetTransform().Position().y, 0.25f, 1e-4f) << "slides just above the ground";

    TheInput().ReleaseTouch(0, Over(0));
    world.Play(0.3);
    EXPECT_FALSE(world.dragger->dragging);
    EXPECT_FLOAT_EQ(held.GetTransform().LocalScale().x, 1.0f);
    EXPECT_TRUE(held.collider->IsEnabled());
    EXPECT_FALSE(held.rb->isKinematic);
    EXPECT_FLOAT_EQ(held.mat->GetFloat("_ZTest"), 4.0f);
    EXPECT_FALSE(world.Piece(1).outline->IsEnabled());
}

TEST_F(DraggerTest, ARefusedDropGoesBackAndADropOnTheGroundPutsThePieceDownThere) {
    Pieces& held = world.Piece(0);
    const Vector3 start = held.GetTransform().Position();
    // On a piece with no recipe for the pair, then over the sky far from every cell.
    for (const Vector2 to : {Over(3), Vector2(270, 940)}) {
        // The recipes pair level 1 with 1 or 2, never with 3. The return is checked one frame
        // after the lift, so it has no tween to wait for.
        world.Drag(Over(0), to);
        EXPECT_FALSE(world.dragger->dragging);
        EXPECT_LT(glm::distance(held.GetTransform().Position(), start), 1e-4f);
        EXPECT_EQ(world.build->piecesInScene.size(), 4u);
    }
    const Vector3 ground(-1.0f, -0.5f, -3.0f);
    world.Drag(Over(0), world.ScreenOf(ground));
    const Vector3 at = held.GetTransform().Position();
    EXPECT_NEAR(at.x, ground.x, 1e-3f);
    EXPECT_NEAR(at.z, ground.z, 1e-3f);
    EXPECT_NEAR(held.collider->WorldShape().boundsMin.y, ground.y, 1e-2f) << "stands on the ground";
}

TEST_F(DraggerTest, APieceReleasedOverASuitableCellIsPlacedUnlessAnotherTutorialStepRuns) {
    GameObject& tutorial = world.engine->CreateGameObject("Tutorial");
    TutorialStep& merge = tutorial.AddComponent<TutorialStep>();
    merge.stepName = TutorialStepName::Merge;
    TutorialManager& manager = tutorial.AddComponent<TutorialManager>();
    // With Merge as its one step, the tutorial stays there until AdvanceStep, so the same drag is
    // first refused and then accepted.
    manager.steps.emplace_back(&merge);
    world.Drag(Over(0), OverCell(1));
    EXPECT_FALSE(world.Cell(1).isFilled) << "the grid refuses pieces during the merge step";
    EXPECT_EQ(world.build->piecesInScene.size(), 4u);

    manager.AdvanceStep();
    // Read after the refused drag, so the pulse of its preview is not counted.
    const int pulses = world.engine->GetHaptics().impactPulses;
    world.Drag(Over(0), OverCell(1));
    EXPECT_TRUE(world.Cell(1).isFilled);
    EXPECT_EQ(world.build->piecesInScene.size(), 3u);
    EXPECT_EQ(world.Record().blocksPerLevel, (std::vector<int>{2, 0, 1, 0, 0}));
    // The preview felt this cell in the refused drag already: removal and placement remain.
    EXPECT_EQ(world.engine->GetHaptics().impactPulses, pulses + 2);
    EXPECT_FALSE(world.dragger->dragging);
}

TEST_F(DraggerTest, AMergeTakesItsTweenBeforeThePiecesAreReplaced) {
    world.Drag(Over(0), Over(1));
    EXPECT_TRUE(world.dragger->dragging);
    EXPECT_TRUE(world.dragger->IsMerging());
    world.Play(0.1);
    EXPECT_EQ(world.build->piecesInScene.size(), 4u) << "still on its way";
    // A press meanwhile is ignored.
    TheInput().PressTouch(0, Over(2));
    world.Frame();
    EXPECT_NE(world.dragger->draggable.Get(), &world.Piece(2));
    TheInput().ReleaseTouch(0, Over(2));
    // Since the drop 1 + 6 + 1 frames have run; these nine make 17, about 0.28 s, by which time
    // the merge must be done.
    world.Play(0.15);

    EXPECT_FALSE(world.dragger->dragging);
    EXPECT_EQ(world.Record().blocksPerLevel, (std::vector<int>{1, 1, 1, 0, 0}));
    // Both merged pieces left the list, so the old 2 and 3 are now 0 and 1, and the new piece
    // follows at index 2.
    const Pieces& made = world.Piece(2);
    EXPECT_EQ(made.level, 2);
    EXPECT_NEAR(made.GetTransform().Position().x, 0.0f, 1e-4f) << "where the piece below lay";
}

TEST_F(DraggerTest, UnloadingTheSceneDuringAMergeLeavesTheRecordAsItWas) {
    world.Drag(Over(0), Over(1));
    ASSERT_TRUE(world.dragger->IsMerging());
    world.Close();
    // Longer than a merge takes, so a tween that outlived its scene would show as a changed
    // record.
    world.Play(0.5);
    EXPECT_EQ(world.Record().blocksPerLevel, (std::vector<int>{3, 0, 1, 0, 0}));
    EXPECT_EQ(BuildManager::Instance(), nullptr);
}

}  // namespace
}  // namespace nw::test
