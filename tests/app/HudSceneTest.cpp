/*
 * Runs the default game with a portrait camera and checks its display in two ways. One test
 * renders a single frame to a surface and compares pixels with the colours set on the images. The
 * other advances the session one fixed step at a time and inspects the scene objects, with no
 * drawing. The pixel helpers go from an object's path to its rect, then to the centre on the
 * screen and to a surface pixel, turning y over on the way because screen y counts from the bottom
 * and surface rows from the top.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include <SDL_surface.h>

#include "FrameRenderer.h"
#include "GameSession.h"
#include "SdlHandles.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"
#include "production/WorkSpot.h"
#include "support/QuietSession.h"
#include "support/TempDirectory.h"
#include "ui/base/FeedbackText.h"

namespace nw {
namespace {

/// The default game with its heads-up display, on a 540 x 960 screen.
class HudSceneTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so the tests may use
    // session and camera without checking them. The pixel size must match the one passed to
    // RenderToSurface, or rects and picture would disagree.
    void SetUp() override {
        SessionOptions options = test::QuietSession(temp.Path() / "data");
        session = std::make_unique<GameSession>(options);
        ASSERT_TRUE(session->Start());
        Camera* camera = Camera::Main(GetEngine());
        ASSERT_NE(camera, nullptr);
        camera->pixelWidth = 540;
        camera->pixelHeight = 960;
    }

    Engine& GetEngine() { return session->GetEngine(); }

    /// The pixel at the centre of the element's rect on the screen, as the software renderer drew it.
    SDL_Color PixelAtCentreOf(const SurfaceHandle& picture, const char* path) {
        GameObject* object = GetEngine().Find(path);
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a colour.
        EXPECT_NE(object, nullptr) << path;
        const RectTransform* rect = object != nullptr ? object->GetComponent<RectTransform>() : nullptr;
        if (rect == nullptr) return {};
        const ScreenQuad quad = rect->ScreenCorners();
        // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre.
        const Vector2 centre = (quad.corners[0] + quad.corners[2]) * 0.5f;
        return Pixel(picture, centre);
    }
    static SDL_Color Pixel(const SurfaceHandle& picture, Vector2 screen) {
        const int x = std::clamp(static_cast<int>(screen.x), 0, picture->w - 1);
        // Flips y and keeps the row inside the picture: with a height of 960, screen y 896 becomes
        // row 959 - 896 = 63.
        const int y = std::clamp(picture->h - 1 - static_cast<int>(screen.y), 0, picture->h - 1);
        // The pitch is in bytes and may exceed the visible width, so it is divided by 4 to count
        // pixels. This relies on a surface with 32 bits per pixel.
        const Uint32 value = static_cast<const Uint32*>(picture->pixels)[y * (picture->pitch / 4) + x];
        SDL_Color color{};
        SDL_GetRGBA(value, picture->format, &color.r, &color.g, &color.b, &color.a);
        return color;
    }
    static bool Near(SDL_Color pixel, Color expected) {
        // Allows 3 steps out of 255 for rounding: a wanted 0.5 is 127.5, so 125 to 130 pass. Alpha
        // is not compared.
        const auto channel = [](Uint8 got, float want) { return std::abs(got - want * 255.0f) <= 3.0f; };
        return channel(pixel.r, expected.r) && channel(pixel.g, expected.g) && channel(pixel.b, expected.b);
    }
    Color ImageColor(const char* path) {
        GameObject* object = GetEngine().Find(path);
        const Image* image = object != nullptr ? object->GetComponent<Image>() : nullptr;
        EXPECT_NE(image, nullptr) << path;
        return image != nullptr ? image->color : Color{};
    }

    // Declared before session, so the session is destroyed first, while its data folder object
    // still exists.
    test::TempDirectory temp;
    std::unique_ptr<GameSession> session;
};

TEST_F(HudSceneTest, TheDisplayIsDrawnWhereItsRectsPutItAndLeavesTheChainInView) {
    session->Play(2.0);
    // Declared before the picture, so the surface is released before the SDL runtime goes.
    SdlRuntime sdl(0);
    const SurfaceHandle picture = RenderToSurface(GetEngine(), 540, 960);
    ASSERT_TRUE(picture);
    for (const char* path : {"Canvas/Hud/CoinIcon", "Canvas/Hud/BlockIcon", "Canvas/Hud/Edge"}) {
        EXPECT_TRUE(Near(PixelAtCentreOf(picture, path), ImageColor(path))) << path;
    }
    const Color bar = ImageColor("Canvas/Hud");
    EXPECT_TRUE(Near(Pixel(picture, {270, 960 - 64}), bar)) << "the bar behind the counters";
    // The bar ends at its edge: below it the world shows, and nothing of the display but gains.
    const GameObject* hud = GetEngine().Find("Canvas/Hud");
    ASSERT_NE(hud, nullptr);
    const ScreenQuad area = hud->GetComponent<RectTransform>()->ScreenCorners();
    EXPECT_FLOAT_EQ(area.corners[1].y, 960.0f);
    EXPECT_LE(960.0f - area.corners[0].y, 140.0f) << "the display keeps to the top of the screen";
    // Samples the column x = 500 every 40 pixels from the bottom, stopping 8 pixels short of the
    // display's lower edge so that the edge itself is not sampled.
    for (int y = 0; y < static_cast<int>(area.corners[0].y) - 8; y += 40) {
        EXPECT_FALSE(Near(Pixel(picture, {500, static_cast<float>(y)}), bar)) << "bar colour at y " << y;
    }
}

TEST_F(HudSceneTest, PaidSpotsFloatTheirGainAboveThemAndWorkingSpotsShowTheirClocks) {
    // For each spot, the number of steps in a row in which its clock was shown while it was not
    // working.
    std::map<const WorkSpot*, int> idleStepsWithClock;
    int clocksSeen = 0;
    int gainsSeen = 0;
    // 1500 steps of 0.02 make 30 seconds of play.
    for (int step = 0; step < 1500; ++step) {
        session->Frame(0.02f);  // one fixed step a frame
        for (const WorkSpot* spot : GetEngine().FindObjectsOfType<WorkSpot>()) {
            if (const Transform* clock = spot->GetTransform().Find("WorkClock/Clock")) {
                const bool shown = clock->GetGameObject().ActiveSelf();
                clocksSeen += shown ? 1 : 0;
                int& idle = idleStepsWithClock[spot];
                // Goes back to 0 as soon as the clock is hidden or work resumes. One late step
                // gives 1 and passes; a second in a row gives 2 and fails.
                idle = shown && !spot->isWorking() ? idle + 1 : 0;
                // The clock follows on the next fixed step, whichever runs first within one.
                EXPECT_LT(idle, 2) << spot->GetGameObject().Path() << " hides its clock late";
            }
            const FeedbackText* gain = spot->feedbackTextPrefab.Get();
            if (gain == nullptr || !gain->IsShowing()) continue;
            ++gainsSeen;
            const Vector3 over = gain->GetTransform().Position() - spot->GetTransform().Position();
            EXPECT_GT(over.y, 1.0f) << "above the spot";
            EXPECT_LT(std::abs(over.x) + std::abs(over.z), 0.5f) << "over the spot";
        }
    }
    // Without these totals the test would pass even if no clock or gain had ever appeared.
    EXPECT_GT(clocksSeen, 0);
    EXPECT_GT(gainsSeen, 0);
}

}  // namespace
}  // namespace nw
