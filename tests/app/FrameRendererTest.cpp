/*
 * Renders small scenes into memory and checks the colour of chosen pixels. A test builds objects
 * through the fixture's helpers, calls Draw to step the engine and fill picture, then asks the
 * camera where a world point lands and classifies the pixel there as clear, red or green. Draw
 * must run before Pixel, which reads only the latest picture. The text cache test drives a
 * TextRenderer on its own surface instead, and the screenshot test checks files and log lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "FrameRenderer.h"
#include "SdlHandles.h"
#include "TextRenderer.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Layers.h"
#include "platform/Light.h"
#include "platform/LogCapture.h"
#include "platform/Material.h"
#include "platform/Outline.h"
#include "platform/ParticleSystem.h"
#include "platform/RectTransform.h"
#include "platform/Renderer.h"
#include "platform/TextLabel.h"
#include "platform/TrailRenderer.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

// A portrait screen whose centre is (270, 480). Several tests write that centre and the corners as
// plain numbers, so changing the size means changing those too.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

/// Draws small scenes into memory and reads pixels back at screen points (origin bottom-left).
class FrameRendererTest : public ::testing::Test {
protected:
    // The position is set before LookAt, since the turn depends on where the object stands. Each
    // call adds another object tagged MainCamera, so a test that wants a second view removes the
    // first.
    Camera& MakeCamera(Vector3 position, Vector3 lookAt, bool orthographic = false) {
        GameObject& object = engine.CreateGameObject("Camera");
        object.tag = "MainCamera";
        object.GetTransform().SetPosition(position);
        object.GetTransform().LookAt(lookAt);
        Camera& camera = object.AddComponent<Camera>();
        camera.orthographic = orthographic;
        camera.backgroundColor = kClear;
        return camera;
    }

    // Each shape gets a material of its own, so a colour set on one never shows on another.
    MeshRenderer& MakeShape(PrimitiveMesh mesh, Vector3 position, Vector3 scale, Color color, int layer = 0) {
        GameObject& object = engine.CreateGameObject("Shape");
        object.layer = layer;
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(scale);
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.mesh = mesh;
        auto material = std::make_shared<Material>();
        material->SetColor(color);
        renderer.SetSharedMaterial(material);
        return renderer;
    }

    // Steps the engine a sixtieth of a second before rendering, so changes made since the last
    // call take effect and time-driven things such as trails and effects move on. The new picture
    // replaces the old one.
    void Draw(int width = kWidth, int height = kHeight) {
        engine.Frame(1.0f / 60.0f);
        picture = RenderToSurface(engine, width, height);
        ASSERT_TRUE(picture);
    }

    // Surface rows run from the top down while screen points count from the bottom, so y is
    // flipped: at height 960, y 2 reads row 957. The pitch is in bytes and a pixel takes four,
    // hence the division. A point off the screen is clamped and reads the nearest edge pixel.
    SDL_Color Pixel(Vector2 screen) const {
        const int x = std::clamp(static_cast<int>(screen.x), 0, picture->w - 1);
        const int y = std::clamp(picture->h - 1 - static_cast<int>(screen.y), 0, picture->h - 1);
        const Uint32 value = static_cast<const Uint32*>(picture->pixels)[y * (picture->pitch / 4) + x];
        SDL_Color color{};
        SDL_GetRGBA(value, picture->format, &color.r, &color.g, &color.b, &color.a);
        return color;
    }

    // One step of tolerance absorbs rounding: 0.1 * 255 is 25.5, which may be stored as 25 or 26.
    static bool IsClear(SDL_Color c) {
        const auto near = [](Uint8 channel, float expected) {
            return std::abs(channel - expected * 255.0f) <= 1.0f;
        };
        return near(c.r, kClear.r) && near(c.g, kClear.g) && near(c.b, kClear.b);
    }
    // The main channel may fall to about half, so shaded faces still count, while the low limit on
    // the others rejects a mix with the background, whose green and blue are about 51 and 76.
    static bool IsReddish(SDL_Color c) { return c.r > 120 && c.g < 20 && c.b < 20; }
    static bool IsGreenish(SDL_Color c) { return c.g > 120 && c.r < 20 && c.b < 20; }

    // All channels are below 120, so the background can pass for neither red nor green.
    static constexpr Color kClear{0.1f, 0.2f, 0.3f, 1.0f};
    // Members are destroyed in reverse order: the picture is released first and the SDL runtime
    // goes last. Keep sdl declared ahead of the others.
    SdlRuntime sdl{0};
    Engine engine;
    SurfaceHandle picture;
};

TEST_F(FrameRendererTest, ABoxShowsWhereTheCameraProjectsItAndNowhereElse) {
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera& camera = MakeCamera({0, 6, -10}, {2, 0, 4}, orthographic);
        const Vector3 where(2, 0, 4);
        MeshRenderer& box = MakeShape(PrimitiveMesh::Box, where, Vector3(1.5f), {1, 0, 0, 1});
        Draw();
        const Vector3 centre = camera.WorldToScreenPoint(where);
        EXPECT_TRUE(IsReddish(Pixel(centre))) << "at the projected centre";
        for (Vector2 corner : {Vector2(2, 2), Vector2(537, 2), Vector2(2, 957), Vector2(537, 957)}) {
            EXPECT_TRUE(IsClear(Pixel(corner))) << corner.x << "," << corner.y;
        }
        // A point well outside the box's projection stays clear too.
        EXPECT_TRUE(IsClear(Pixel(Vector2(centre) + Vector2(0, 200))));
        // Both objects go before the next pass, which would otherwise hold two main cameras and
        // two boxes at the same place.
        engine.Destroy(box.GetGameObject());
        engine.Destroy(camera.GetGameObject());
        engine.Frame(0.0f);
    }
}

TEST_F(FrameRendererTest, LayersOutsideTheCullingMaskAreNotDrawn) {
    Camera& camera = MakeCamera({0, 0, -10}, {0, 0, 0});
    const int hidden = LayerFromName("Floor0");
    // The mask has one bit per layer; this clears the hidden layer's bit and leaves the others
    // set.
    camera.cullingMask = ~(1 << hidden);
    MakeShape(PrimitiveMesh::Sphere, {-2, 0, 0}, Vector3(2), {1, 0, 0, 1});
    MakeShape(PrimitiveMesh::Sphere, {2, 0, 0}, Vector3(2), {0, 1, 0, 1}, hidden);
    Draw();
    EXPECT_TRUE(IsReddish(Pixel(camera.WorldToScreenPoint({-2, 0, 0}))));
    EXPECT_TRUE(IsClear(Pixel(camera.WorldToScreenPoint({2, 0, 0}))));

    // The same scene with every bit set shows that the mask, not a bad position, kept the green
    // sphere away.
    camera.cullingMask = ~0;
    Draw();
    EXPECT_TRUE(IsGreenish(Pixel(camera.WorldToScreenPoint({2, 0, 0}))));
}

TEST_F(FrameRendererTest, GroundReachingBehindTheCameraNeverCoversWhatStandsOnIt) {
    // A big floor whose centre is nearer than the far box, and part of which is behind the eye.
    Camera& camera = MakeCamera({0, 5, 0}, {0, 0, 12});
    MakeShape(PrimitiveMesh::Plane, {0, 0, 10}, Vector3(200, 1, 200), {0, 1, 0, 1});
    MakeShape(PrimitiveMesh::Box, {0, 1, 30}, Vector3(4, 2, 4), {1, 0, 0, 1});
    Draw();
    // The box is 4 deep around z 30, so z 28 is the middle of its near face.
    EXPECT_TRUE(IsReddish(Pixel(camera.WorldToScreenPoint({0, 1, 28}))));
    // Just in front of the camera's feet: the near part of the floor is clipped, not dropped.
    EXPECT_TRUE(IsGreenish(Pixel(camera.WorldToScreenPoint({0, 0, 4}))));
}

TEST_F(FrameRendererTest, OutlinesOnTopMaterialsAndSunShadowsShowInTheView) {
    Camera& camera = MakeCamera({0, 6, -10}, {0, 0, 4});
    const Color sand{0.9f, 0.8f, 0.6f, 1.0f};
    MakeShape(PrimitiveMesh::Plane, {0, 0, 4}, Vector3(40, 1, 40), sand);
    // A green box stands in front of a red one; the red one is drawn over everything.
    MakeShape(PrimitiveMesh::Box, {0, 1, 2}, Vector3(2), {0, 1, 0, 1});
    // The sight line from the camera to this box's centre enters the green box through its top at
    // z 2.8, just short of its back edge at z 3. A small move of either box or the camera could
    // uncover the red one.
    MeshRenderer& behind = MakeShape(PrimitiveMesh::Box, {0, 1, 6}, Vector3(1), {1, 0, 0, 1});
    // A blue box far to the side, outlined in white.
    MeshRenderer& outlined = MakeShape(PrimitiveMesh::Box, {-4, 0.5f, 4}, Vector3(1), {0, 0, 1, 1});
    Outline& outline = outlined.GetGameObject().AddComponent<Outline>();
    outline.outlineColor = Color{1, 1, 1, 1};
    outline.outlineWidth = 6.0f;
    GameObject& sun = engine.CreateGameObject("Sun");
    sun.GetTransform().SetRotation(
        Quaternion(glm::radians(Vector3(60.0f, 90.0f, 0.0f))));  // down, towards +x
    sun.AddComponent<Light>().shadows = true;

    const Vector2 red(camera.WorldToScreenPoint({0, 1, 6}));
    // The blue box's near left edge is at x -4 - 0.5 and z 4 - 0.5. Three pixels further left is
    // the middle of the six-pixel outline.
    const Vector2 rim = Vector2(camera.WorldToScreenPoint({-4.5f, 0.5f, 3.5f})) + Vector2(-3.0f, 0.0f);
    // The sun's shadows run along x, and no box reaches z 8, so this ground stays lit.
    const Vector2 open(camera.WorldToScreenPoint({3.0f, 0.0f, 8.0f}));
    // At 60 degrees a box 1 high casts a shadow about 0.58 long. It runs from the box's side at x
    // -3.5 to about -2.92, so -3.2 lies within it.
    const Vector2 shade(camera.WorldToScreenPoint({-3.2f, 0.0f, 4.0f}));
    // The limit of 240 keeps out the sand, whose full red is about 230.
    const auto white = [](SDL_Color c) { return c.r > 240 && c.g > 240 && c.b > 240; };

    Draw();
    EXPECT_FALSE(IsReddish(Pixel(red))) << "hidden behind the green box";
    EXPECT_TRUE(white(Pixel(rim))) << "the outline rims the blue box";
    EXPECT_LT(Pixel(shade).r + 20, Pixel(open).r) << "the blue box casts its shadow along the sun";

    auto onTop = std::make_shared<Material>();
    onTop->SetColor({1, 0, 0, 1});
    onTop->SetFloat("_ZTest", 8.0f);
    behind.SetSharedMaterial(onTop);
    Draw();
    EXPECT_TRUE(IsReddish(Pixel(red))) << "drawn over everything";
    // This point is on the green box's near face, 0.8 from its middle, while the red box reaches
    // only 0.5 to either side.
    EXPECT_TRUE(IsGreenish(Pixel(camera.WorldToScreenPoint({0.8f, 1.8f, 1.0f})))) << "only where it is";

    outline.SetEnabled(false);
    sun.SetActive(false);
    Draw();
    EXPECT_FALSE(white(Pixel(rim))) << "the outline goes with its component";
    EXPECT_NEAR(Pixel(shade).r, Pixel(open).r, 2) << "no shadows without a sun that casts them";
}

TEST_F(FrameRendererTest, AFloorCornerJustPastTheNearPlaneStillFillsTheView) {
    // Looking down at a big floor from close by: the near-clipped corners land tens of thousands of
    // pixels off screen.
    Camera& camera = MakeCamera({0, 6, -6.5f}, {0, 0, 3.9f});
    camera.fieldOfView = 54.0f;
    MakeShape(PrimitiveMesh::Plane, {0, 0, 6}, Vector3(30, 1, 34), {0, 1, 0, 1});
    Draw();
    // The middle of the view, at height 480, looks at the floor at z 3.9. The probes are all
    // lower, so they see ground between that spot and the camera.
    for (Vector2 corner : {Vector2(10, 10), Vector2(530, 10), Vector2(10, 400), Vector2(530, 400)}) {
        EXPECT_TRUE(IsGreenish(Pixel(corner))) << corner.x << "," << corner.y;
    }
}

TEST_F(FrameRendererTest, AWiderTargetLetterboxesTheView) {
    Camera& camera = MakeCamera({0, 0, -10}, {0, 0, 0});
    MakeShape(PrimitiveMesh::Box, {0, 0, 0}, Vector3(1), {1, 0, 0, 1});
    Draw(1080, 960);
    // At full height the view is still 540 wide, which leaves (1080 - 540) / 2 = 270 pixels of bar
    // on each side. So x 100 is in the left bar and x 300 is just inside the view.
    EXPECT_EQ(camera.pixelWidth, 540);
    EXPECT_EQ(camera.pixelHeight, 960);
    // The view sits in the middle, between bars that are neither the clear colour nor the scene.
    EXPECT_TRUE(IsReddish(Pixel({540, 480})));
    EXPECT_FALSE(IsClear(Pixel({100, 480})));
    EXPECT_TRUE(IsClear(Pixel({300, 100})));
}

TEST_F(FrameRendererTest, InterfaceElementsShowWhereTheirRectsPutThem) {
    MakeCamera({0, 0, -10}, {0, 0, 0});
    GameObject& canvasObject = engine.CreateGameObject("Canvas");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>();
    const auto element = [&](const char* name, Vector2 position, Vector2 size) -> GameObject& {
        GameObject& object = engine.CreateGameObject(name, &canvasObject.GetTransform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return object;
    };
    // A bar half filled from the left, centred 200 px above and 100 px left of the screen's centre.
    Image& bar = element("Bar", {-100, 200}, {200, 100}).AddComponent<Image>();
    bar.color = {1, 0, 0, 1};
    bar.type = ImageType::Filled;
    bar.SetFillAmount(0.5f);
    TextLabel& label = element("Label", {0, -200}, {300, 80}).AddComponent<TextLabel>();
    label.text = "<b>MMMM</b>";
    label.fontSize = 40;
    label.color = {1, 1, 1, 1};
    Draw();

    // The bar's centre is (170, 680), so it spans x 70 to 270 and y 630 to 730, and its filled
    // half ends at x 170. The probes are at x 120 and x 220, then 10 pixels above the top edge.
    EXPECT_TRUE(IsReddish(Pixel({270 - 100 - 50, 480 + 200}))) << "the filled half";
    EXPECT_TRUE(IsClear(Pixel({270 - 100 + 50, 480 + 200}))) << "the empty half";
    EXPECT_TRUE(IsClear(Pixel({270 - 100 - 50, 480 + 200 + 60}))) << "above the bar";

    // The skip comes after the bar checks, so those run even without a font.
    if (!TextRenderer::FontInstalled()) {
        GTEST_SKIP() << "no font on this machine";
    }
    int inside = 0;
    int outside = 0;
    // The label's rect spans x 120 to 420 and y 240 to 320. The scan goes 60 pixels past it at the
    // sides and 20 above and below to catch glyphs that spill out.
    for (int y = 480 - 200 - 60; y <= 480 - 200 + 60; ++y) {
        for (int x = 60; x <= 480; ++x) {
            const SDL_Color c = Pixel(Vector2(x, y));
            // Only bright pixels count, which drops the background and the faint edges of glyphs.
            if (c.r < 200 || c.g < 200 || c.b < 200) continue;
            const bool inRect = std::abs(x - 270) <= 150 && std::abs(y - 280) <= 40;
            ++(inRect ? inside : outside);
        }
    }
    EXPECT_GT(inside, 200) << "the label's glyphs";
    EXPECT_EQ(outside, 0) << "nothing of the label outside its rect";
}

// Counters that change every frame make a new run each time; the cache must neither grow with them
// nor lose the runs that are drawn every frame.
TEST_F(FrameRendererTest, ChangingTextsStayWithinTheCacheBudgetWhileSteadyTextsStayCached) {
    if (!TextRenderer::FontInstalled()) {
        GTEST_SKIP() << "no font on this machine";
    }
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(surface);
    RendererHandle renderer(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer);
    // Declared after the renderer and the surface, so it is destroyed before what it draws with.
    TextRenderer text(*renderer);
    const auto run = [](std::string value, float size) {
        TextRun r;
        r.text = std::move(value);
        r.size = size;
        r.color = {1, 1, 1, 1};
        return r;
    };
    const SDL_FRect box{0, 0, kWidth, 100};
    // Labels run from 0 to 9, so no text repeats: frame 3, label 7 gives 1000037. All of them have
    // seven digits, which keeps the runs alike in size.
    const auto counter = [](int frame, int label) { return std::to_string(1000000 + frame * 10 + label); };

    // Ten counters at 64 px leave ~0.5 MB of new runs a frame, far beyond the budget within the
    // frames a run may otherwise be kept.
    for (int frame = 0; frame < 60; ++frame) {
        // The steady text is drawn first in each frame, so a cache that made room by dropping the
        // earliest draws would lose it.
        text.Draw({run("Coins", 48)}, TextAnchor::UpperLeft, box, 1.0f);
        for (int label = 0; label < 10; ++label) {
            text.Draw({run(counter(frame, label), 64)}, TextAnchor::UpperLeft, box, 1.0f);
        }
        text.EndFrame();
        ASSERT_LE(text.CachedBytes(), TextRenderer::kCacheBudgetBytes) << "frame " << frame;
        ASSERT_TRUE(text.IsCached("Coins", 48, false)) << "frame " << frame;
        // The last counter drawn must survive EndFrame, so the budget can't be met by throwing out
        // what was just used.
        ASSERT_TRUE(text.IsCached(counter(frame, 9), 64, false)) << "frame " << frame;
    }
    EXPECT_FALSE(text.IsCached(counter(0, 0), 64, false)) << "the oldest counters make room";

    // Once the counters stop, only the steady run is left, and the count of bytes agrees.
    for (int frame = 0; frame < 100; ++frame) {
        text.Draw({run("Coins", 48)}, TextAnchor::UpperLeft, box, 1.0f);
        text.EndFrame();
    }
    EXPECT_EQ(text.CachedRuns(), 1u);
    EXPECT_GT(text.CachedBytes(), 0u);
    // One short word fits well within 64 KB; bytes still counted for dropped runs would push the
    // total past it.
    EXPECT_LT(text.CachedBytes(), 64u * 1024u);
}

TEST_F(FrameRendererTest, TrailsFollowTheirObjectAndPlayingEffectsBurst) {
    Camera& camera = MakeCamera({0, 0, -10}, {0, 0, 0}, true);
    GameObject& mover = engine.CreateGameObject("Mover");
    TrailRenderer& trail = mover.AddComponent<TrailRenderer>();
    // The seven moves below take about 0.12 s, so no part of the trail expires before it is
    // checked.
    trail.time = 10.0f;
    trail.width = 0.5f;
    auto red = std::make_shared<Material>();
    red->SetColor({1, 0, 0, 1});
    trail.SetSharedMaterial(red);
    // One frame per move lets the trail follow each step. Steps of 0.5 are exact in a float, so
    // the loop does reach 0.
    for (float x = -3.0f; x <= 0.0f; x += 0.5f) {
        mover.GetTransform().SetPosition({x, -2, 0});
        engine.Frame(1.0f / 60.0f);
    }
    GameObject& sparks = engine.CreateGameObject("Sparks");
    sparks.GetTransform().SetPosition({0, 3, 0});
    ParticleSystem& burst = sparks.AddComponent<ParticleSystem>();
    burst.startColor = {0, 1, 0, 1};
    burst.startSize = 0.6f;
    burst.radius = 0.0f;  // every speck at the centre, whatever the moment of the burst
    Draw();
    EXPECT_TRUE(IsReddish(Pixel(camera.WorldToScreenPoint({-1.5f, -2, 0})))) << "along the trail";
    EXPECT_TRUE(IsClear(Pixel(camera.WorldToScreenPoint({-1.5f, -1, 0})))) << "beside it";
    EXPECT_TRUE(IsClear(Pixel(camera.WorldToScreenPoint({0, 3, 0})))) << "an effect that is not playing";

    // The first Draw showed that adding the component starts nothing; the frame inside the next
    // Draw is what brings out the burst.
    burst.Play();
    Draw();
    EXPECT_TRUE(IsGreenish(Pixel(camera.WorldToScreenPoint({0, 3, 0}))));
}

TEST_F(FrameRendererTest, NonsenseSizesAndPlacesDrawNothingAndHarmNothingElse) {
    Camera& camera = MakeCamera({0, 0, -10}, {0, 0, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = std::numeric_limits<float>::max();
    // Everything broken is green and the one sound box is red, so a broken shape that did get
    // drawn would show against it.
    MakeShape(PrimitiveMesh::Box, {nan, 0, 0}, Vector3(1), {0, 1, 0, 1});
    MakeShape(PrimitiveMesh::Sphere, {0, 0, 0}, Vector3(huge), {0, 1, 0, 1});
    MakeShape(PrimitiveMesh::Box, {0, 0, 0}, Vector3(1, nan, 1), {0, 1, 0, 1});
    MakeShape(PrimitiveMesh::Box, {2, 0, 0}, Vector3(1), {1, 0, 0, 1});
    GameObject& canvasObject = engine.CreateGameObject("Canvas");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>();
    for (const Vector2 size : {Vector2(nan, 100), Vector2(huge, huge)}) {
        GameObject& object = engine.CreateGameObject("Broken", &canvasObject.GetTransform());
        object.AddComponent<RectTransform>().sizeDelta = size;
        object.AddComponent<Image>().color = {0, 1, 0, 1};
        GameObject& text = engine.CreateGameObject("Text", &object.GetTransform());
        text.AddComponent<RectTransform>();
        text.AddComponent<TextLabel>().text = "nonsense";
    }
    Draw();
    EXPECT_TRUE(IsReddish(Pixel(camera.WorldToScreenPoint({2, 0, 0}))));
    // An image or a sphere of the huge size would cover this corner if it were drawn.
    EXPECT_TRUE(IsClear(Pixel({20, 20})));
}

TEST_F(FrameRendererTest, AScreenshotThatCannotBeWrittenFailsWithAReason) {
    MakeCamera({0, 0, -10}, {0, 0, 0});
    // Draw is not used here, so the test steps the engine itself before taking the picture.
    engine.Frame(0.0f);
    test::TempDirectory temp;
    LogCapture log;
    // The same call succeeds first, so the later failure can only come from the folder that does
    // not exist.
    EXPECT_TRUE(WriteScreenshot(engine, temp.Path() / "shot.png", 90, 160));
    EXPECT_TRUE(std::filesystem::exists(temp.Path() / "shot.png"));
    EXPECT_FALSE(WriteScreenshot(engine, temp.Path() / "no-such-folder" / "shot.png", 90, 160));
    EXPECT_TRUE(log.Contains("could not be written"));
}

}  // namespace
}  // namespace nw
