/*
 * Draws the build scene into a 540x960 surface and judges it by the colours of single pixels. The
 * fixture stocks one block of each level and a second of level 1, loads the scene and spreads the
 * pieces out. World points are projected through the camera to find the pixel to read. Pixel and
 * PieceColor read the picture of the last Draw, so a test has to draw again after anything moves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FrameRenderer.h"
#include "GameSession.h"
#include "SdlHandles.h"
#include "build_scene/BuildLoader.h"
#include "build_scene/BuildManager.h"
#include "build_scene/GridManager.h"
#include "build_scene/Pieces.h"
#include "core/DataManager.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "support/QuietSession.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

constexpr float kStep = 1.0f / 60.0f;

/// The build scene as a player sees it at 540x960, one piece of every level on the ground.
class BuildSceneLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.Start());
        session.Play(1.0);
        // Set before the scene loads, which makes its pieces from this stock: 2 + 1 + 1 + 1 + 1
        // gives the six expected below. The second brick of level 1 is the one the drag test looks
        // at for the outline.
        DataManager::Instance()->Player_Data().blocksPerLevel = {2, 1, 1, 1, 1};
        BuildLoader::Instance()->LoadBuildScene();
        Frames(30);
        manager = BuildManager::Instance();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->piecesInScene.size(), 6u);
        // Side by side, so that each shows whole.
        const Vector3 corner =
            session.GetEngine().Find("BuildWorld")->GetTransform().Position() + Vector3(-1.5f, 0.2f, -0.6f);
        // Pieces stand 0.6 apart in x, and every other one 0.9 further back: piece 3 is at corner
        // + (1.8, 0, 0.9).
        for (std::size_t i = 0; i < manager->piecesInScene.size(); ++i) {
            const auto at = static_cast<float>(i);
            manager->piecesInScene[i]->GetTransform().SetPosition(
                corner + Vector3(0.6f * at, 0.0f, i % 2 == 0 ? 0.0f : 0.9f));
        }
        Frames(2);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) session.Frame(kStep);
    }
    Vector2 OnScreen(Vector3 world) {
        return Vector2(Camera::Main(session.GetEngine())->WorldToScreenPoint(world));
    }
    void Draw() {
        picture = RenderToSurface(session.GetEngine(), 540, 960);
        ASSERT_TRUE(picture);
    }
    SDL_Color Pixel(Vector2 screen) const {
        // Points off the picture are clamped to its border, so they give a border colour instead
        // of reading outside the pixels.
        const int x = std::clamp(static_cast<int>(screen.x), 0, picture->w - 1);
        // Screen y counts up from the bottom while surface rows count down from the top: y = 0
        // reads row 959 of 960.
        const int y = std::clamp(picture->h - 1 - static_cast<int>(screen.y), 0, picture->h - 1);
        // `pitch` is the row length in bytes, so it is divided by 4 to step in 32-bit pixels. It
        // can be longer than the width, which is why `w` is not used here.
        const Uint32 value = static_cast<const Uint32*>(picture->pixels)[y * (picture->pitch / 4) + x];
        SDL_Color color{};
        SDL_GetRGBA(value, picture->format, &color.r, &color.g, &color.b, &color.a);
        return color;
    }
    /// The colour at the middle of a piece's front face.
    SDL_Color PieceColor(const Pieces& piece) {
        // The piece's position is taken now but the colour comes from the last picture; the two
        // agree only if the piece has not moved since Draw.
        return Pixel(OnScreen(piece.GetTransform().Position() + Vector3(0.0f, 0.0f, -0.1f)));
    }
    Pieces* FirstOfLevel(int level) {
        for (const Ref<Pieces>& piece : manager->piecesInScene) {
            if (piece && piece->level == level) return piece.Get();
        }
        return nullptr;
    }
    // Sum of the three channel differences, from 0 for equal colours to 765 for black against
    // white; alpha is ignored.
    static int Difference(SDL_Color a, SDL_Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    // Ghosts are told from solid pieces by having more blue than red.
    static bool Ghostly(SDL_Color c) { return c.b > c.r; }

    test::TempDirectory temp;
    // Declared before the session and the picture, so SDL is shut down only after both are
    // destroyed.
    SdlRuntime sdl{0};
    GameSession session{test::QuietSession(temp.Path() / "data")};
    BuildManager* manager = nullptr;
    SurfaceHandle picture;
};

TEST_F(BuildSceneLookTest, AtTheStartEveryLevelHasItsOwnColourAndTheGhostsShowWhereTheyGo) {
    Draw();
    std::vector<SDL_Color> levels;
    for (int level = 1; level <= 5; ++level) {
        const Pieces* piece = FirstOfLevel(level);
        ASSERT_NE(piece, nullptr);
        levels.push_back(PieceColor(*piece));
        EXPECT_FALSE(Ghostly(levels.back())) << "level " << level << " is a warm solid";
    }
    for (std::size_t a = 0; a < levels.size(); ++a) {
        // Compares each pair once: five levels make ten pairs.
        for (std::size_t b = a + 1; b < levels.size(); ++b) {
            EXPECT_GT(Difference(levels[a], levels[b]), 40) << "levels " << a + 1 << " and " << b + 1;
        }
    }
    const GridManager* grid = GridManager::Instance();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(Ghostly(Pixel(OnScreen(grid->gridPoints.front()->GetTransform().Position()))));
    // The ground under a piece is darker than open ground: the sun's mark gives its depth away.
    const Pieces& brick = *FirstOfLevel(1);
    const SDL_Color open = Pixel(OnScreen(brick.GetTransform().Position() + Vector3(0.3f, -0.2f, -1.2f)));
    const SDL_Color mark = Pixel(OnScreen(brick.GetTransform().Position() + Vector3(-0.36f, -0.2f, 0.2f)));
    // The mark must be more than 15 steps of red darker: with open ground at 200, at most 184.
    EXPECT_LT(mark.r + 15, open.r);
}

TEST_F(BuildSceneLookTest, APieceBeingDraggedSitsInItsCellAndItsKindIsOutlined) {
    Pieces* held = FirstOfLevel(1);
    Pieces* other = nullptr;
    for (const Ref<Pieces>& piece : manager->piecesInScene) {
        if (piece->level == 1 && piece.Get() != held) other = piece.Get();
    }
    ASSERT_NE(other, nullptr);
    const Pieces* cell = GridManager::Instance()->gridPoints.front().Get();
    const Vector3 otherAt = other->GetTransform().Position();
    Draw();
    // Colour and position of the other brick are taken before the drag, while it has no outline.
    // Being of the same level, it also gives the colour expected of the held piece.
    const SDL_Color otherBefore = PieceColor(*other);

    Input& input = session.GetEngine().System<Input>();
    const Vector2 from = OnScreen(held->GetTransform().Position());
    const Vector2 to = OnScreen(cell->GetTransform().Position());
    input.PressTouch(0, from);
    Frames(1);
    for (int i = 1; i <= 20; ++i) {
        // Moves the finger a twentieth of the way in each frame, so the scene sees a drag and not
        // a jump: step 10 is halfway.
        input.MoveTouch(0, from + (to - from) * (static_cast<float>(i) / 20.0f));
        Frames(1);
    }
    // The finger stays down while the piece settles, and the picture is drawn before the release,
    // because cell and outline are checked during the drag.
    Frames(30);
    Draw();
    EXPECT_FALSE(Ghostly(Pixel(to))) << "the held piece covers the ghost of its cell";
    EXPECT_LT(Difference(Pixel(to), otherBefore), 90) << "in its own colour";
    // The other brick wears the outline at its rim.
    const float halfWidth = 0.25f;
    bool rimmed = false;
    for (float step = 1.0f; step <= 6.0f; step += 1.0f) {
        // Starts at the brick's left edge, 0.25 from its centre, and looks 1 to 6 pixels further
        // out. One pixel of the pale yellow outline is enough, so its exact width does not matter.
        const Vector2 edge = OnScreen(otherAt + Vector3(-halfWidth, 0.0f, -0.2f)) - Vector2(step, 0.0f);
        const SDL_Color c = Pixel(edge);
        rimmed = rimmed || (c.r > 230 && c.g > 200 && c.b > 110 && c.b < 200);
    }
    EXPECT_TRUE(rimmed);
    input.ReleaseTouch(0, to);
    Frames(30);
}

}  // namespace
}  // namespace nw
