/*
 * Builds small trees of UI rectangles in a live engine and compares where they land, in canvas
 * units and in screen pixels. The fixture supplies a root canvas, tests describe elements as
 * Layout values, Element turns each one into an object under a parent, and ExpectCorners compares
 * the four corners that come back. Positions are queried straight after the fields are set, with
 * no frame in between, so they must follow from the current values. Y grows upwards, from 0 at the
 * bottom of the screen to 960 at its top. Without a main camera the screen is 540 x 960; with one,
 * its pixel size decides.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/RectTransform.h"

namespace nw {
namespace {

using Corners = std::array<Vector2, 4>;

// Compares corner by corner, so order counts as well as position: a box with the right outline but
// turned by a quarter fails. The index in the message tells which corner moved.
void ExpectCorners(const Corners& actual, const Corners& expected, const std::string& where,
                   float tolerance = 1e-3f) {
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << where << ", corner " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << where << ", corner " << i;
    }
}

/// The corners of an axis-aligned box, in corner order.
Corners Box(Vector2 low, Vector2 high) {
    // Corner order is lower left, upper left, upper right, lower right, clockwise from the low
    // corner. A rotated element keeps this order in its own frame, so its expected corners have to
    // be written out by hand.
    return {low, Vector2(low.x, high.y), high, Vector2(high.x, low.y)};
}

// Settings for one element. The defaults describe a 100 x 100 box centred in its parent, so a case
// names just the fields that differ. Designated initializers must follow declaration order, so
// moving a field here can stop the cases from compiling.
struct Layout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 scale{1.0f, 1.0f};
    float turn = 0.0f;  // degrees about z
};

class UiLayoutTest : public ::testing::Test {
protected:
    /// An overlay canvas over the default 540 x 960 screen (no camera).
    UiLayoutTest() {
        GameObject& object = engine.CreateGameObject("Canvas");
        root = &object.AddComponent<RectTransform>();
        canvas = &object.AddComponent<Canvas>();
    }

    // Scale and turn go to the Transform, the other settings to the RectTransform. The returned
    // reference belongs to the engine and can serve as the parent of the next element.
    RectTransform& Element(RectTransform& parent, const Layout& layout) {
        GameObject& object = engine.CreateGameObject("Element", &parent.GetTransform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = layout.anchorMin;
        rect.anchorMax = layout.anchorMax;
        rect.anchoredPosition = layout.anchoredPosition;
        rect.sizeDelta = layout.sizeDelta;
        rect.pivot = layout.pivot;
        object.GetTransform().SetLocalScale(Vector3(layout.scale, 1.0f));
        object.GetTransform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, layout.turn));
        // UI objects are placed by their anchors only.
        object.GetTransform().SetLocalPosition(Vector3(999.0f, -999.0f, 5.0f));
        return rect;
    }

    // The tag is what makes this the camera that canvases use; the world-space test takes it away
    // and the sign loses its place on screen. The pixel size given here becomes the screen size
    // that an overlay canvas fills.
    Camera& MainCamera(int width, int height) {
        GameObject& object = engine.CreateGameObject("Camera");
        object.tag = "MainCamera";
        Camera& camera = object.AddComponent<Camera>();
        camera.pixelWidth = width;
        camera.pixelHeight = height;
        return camera;
    }

    // Owns the objects behind root and canvas, which are plain pointers and hold only while the
    // canvas object lives. Tests may destroy children of the root but not the root itself.
    Engine engine;
    RectTransform* root = nullptr;
    Canvas* canvas = nullptr;
};

// Anchors pick a region of the parent, sizeDelta is added to that region's size, and the pivot is
// placed by anchoredPosition. For the partial anchors the region is 270 x 480 from x 135, so the
// size is 280 x 460; the upper-left pivot sits at (135 + 5, 480 + 5) = (140, 485), giving x 140 to
// 420 and y 25 to 485.
TEST_F(UiLayoutTest, ElementsLandWhereAnchorsPivotsAndScalesPutThem) {
    const struct {
        const char* name;
        // Each entry is the parent of the next, so scale and turn carry down. The panel scaled by
        // 2 covers (270, 480) to (670, 680); its 20 x 10 child becomes 40 x 20 and ends at that
        // upper-right corner, hence (630, 660) to (670, 680).
        std::vector<Layout> chain;  // from the canvas down; the last one is checked
        Corners expected;           // canvas units, which are pixels at scale factor 1
    } cases[] = {
        {"centred default", {Layout{}}, Box({220, 430}, {320, 530})},
        {"stretched with an inset",
         {Layout{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-40, -60}}},
         Box({20, 30}, {520, 930})},
        {"lower-right corner, pivot there",
         {Layout{.anchorMin = {1, 0},
                 .anchorMax = {1, 0},
                 .anchoredPosition = {-10, 20},
                 .sizeDelta = {80, 40},
                 .pivot = {1, 0}}},
         Box({450, 20}, {530, 60})},
        {"top bar",
         {Layout{.anchorMin = {0, 1}, .anchorMax = {1, 1}, .sizeDelta = {0, 120}, .pivot = {0.5f, 1}}},
         Box({0, 840}, {540, 960})},
        {"partial anchors, upper-left pivot",
         {Layout{.anchorMin = {0.25f, 0},
                 .anchorMax = {0.75f, 0.5f},
                 .anchoredPosition = {5, 5},
                 .sizeDelta = {10, -20},
                 .pivot = {0, 1}}},
         Box({140, 25}, {420, 485})},
        {"scaled around a corner pivot",
         {Layout{.sizeDelta = {100, 50}, .pivot = {0, 0}, .scale = {2, 3}}},
         Box({270, 480}, {470, 630})},
        {"turned a quarter about its centre",
         {Layout{.sizeDelta = {100, 50}, .turn = 90}},
         {Vector2(295, 430), Vector2(245, 430), Vector2(245, 530), Vector2(295, 530)}},
        {"child of a scaled panel, in its upper-right corner",
         {Layout{.sizeDelta = {200, 100}, .pivot = {0, 0}, .scale = {2, 2}},
          Layout{.anchorMin = {1, 1}, .anchorMax = {1, 1}, .sizeDelta = {20, 10}, .pivot = {1, 1}}},
         Box({630, 660}, {670, 680})},
        {"child of a turned panel, offset along the panel's x",
         {Layout{.turn = 90}, Layout{.anchoredPosition = {30, 0}, .sizeDelta = {20, 20}}},
         {Vector2(280, 500), Vector2(260, 500), Vector2(260, 520), Vector2(280, 520)}},
        {"stretched child of a stretched panel",
         {Layout{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-40, -60}},
          Layout{.anchorMin = {0, 0}, .anchorMax = {0.5f, 1}, .sizeDelta = {0, 0}}},
         Box({20, 30}, {270, 930})},
    };
    for (const auto& c : cases) {
        RectTransform* element = root;
        // The root itself is not part of the chain; element ends up as the last one made.
        for (const Layout& layout : c.chain) element = &Element(*element, layout);
        ExpectCorners(element->CanvasCorners(), c.expected, c.name);
        // The same numbers serve both checks because the scale factor is 1 here; the scale factor
        // test tells the two units apart.
        ExpectCorners(element->ScreenCorners().corners, c.expected, c.name);
        EXPECT_TRUE(element->ScreenCorners().visible) << c.name;
        EXPECT_EQ(element->RootCanvas(), canvas) << c.name;
        // Removes the first element of the chain, and with it the child below. The frame lets the
        // destroy take effect; otherwise child 0 in the next round would still be the old element.
        engine.Destroy(root->GetGameObject().GetTransform().GetChild(0)->GetGameObject());
        engine.Frame(0.02f);
    }
}

// A rect is measured from the element's own pivot, so its low corner is minus pivot times size.
// The panel is 540 - 40 = 500 wide and half of 960 high, giving (-250, -240); the 50 x 20 child
// with pivot (0.2, 1) starts at (-10, -20).
TEST_F(UiLayoutTest, RectsAreInTheElementsOwnUnitsAroundThePivot) {
    RectTransform& panel = Element(
        *root, Layout{.anchorMin = {0, 0}, .anchorMax = {1, 0.5f}, .sizeDelta = {-40, 0}, .scale = {3, 3}});
    RectTransform& child = Element(panel, Layout{.sizeDelta = {50, 20}, .pivot = {0.2f, 1}});
    EXPECT_EQ(root->Rect(), (UiRect{-270, -480, 540, 960}));
    // With no parent rectangle, the root reports its own rect as the parent's.
    EXPECT_EQ(root->ParentRect(), root->Rect());
    EXPECT_EQ(panel.ParentRect(), root->Rect());
    // Scale changes what the rect covers on the canvas, not its size.
    EXPECT_EQ(panel.Rect(), (UiRect{-250, -240, 500, 480}));
    EXPECT_EQ(child.ParentRect(), panel.Rect());
    EXPECT_EQ(child.Rect(), (UiRect{-10, -20, 50, 20}));
    EXPECT_EQ(child.ParentRectTransform(), &panel);
    EXPECT_EQ(root->ParentRectTransform(), nullptr);
}

// With a reference resolution, the factor blends the width and height ratios by their logarithms.
// At 2160 x 960 against 1080 x 1920 the ratios are 2 and 0.5, whose logarithms cancel at match
// 0.5, so the factor is 1. At 1080 x 960 they are 1 and 0.5, which gives the square root of 0.5.
TEST_F(UiLayoutTest, CanvasScaleFactorFollowsTheScreenInLogSpace) {
    Camera& camera = MainCamera(540, 960);
    const struct {
        int width, height;
        Vector2 reference;
        float match;
        float scaleFactor;
        float expected;
    } cases[] = {
        {540, 960, {0, 0}, 0.0f, 1.5f, 1.5f},  // no reference: the factor as set
        {540, 960, {0, 0}, 0.0f, 0.0f, 1.0f},  // a zero factor would collapse the interface
        {540, 960, {1080, 1920}, 0.0f, 1.0f, 0.5f},
        {540, 960, {1080, 1920}, 1.0f, 1.0f, 0.5f},
        {1080, 960, {1080, 1920}, 0.0f, 1.0f, 1.0f},
        {1080, 960, {1080, 1920}, 1.0f, 1.0f, 0.5f},
        {1080, 960, {1080, 1920}, 0.5f, 1.0f, std::sqrt(0.5f)},
        {2160, 960, {1080, 1920}, 0.5f, 1.0f, 1.0f},  // a linear blend would say 1.25
        {2160, 960, {1080, 1920}, 7.0f, 1.0f, 0.5f},  // match beyond 1 counts as 1
    };
    for (const auto& c : cases) {
        camera.pixelWidth = c.width;
        camera.pixelHeight = c.height;
        canvas->referenceResolution = c.reference;
        canvas->matchWidthOrHeight = c.match;
        canvas->scaleFactor = c.scaleFactor;
        const std::string where =
            std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-5f) << where;
        // Canvas size times factor must give the screen back: 1080 pixels at factor 0.5 make a
        // canvas 2160 units wide.
        const Vector2 size = canvas->Size();
        EXPECT_NEAR(size.x, static_cast<float>(c.width) / c.expected, 1e-2f) << where;
        EXPECT_NEAR(size.y, static_cast<float>(c.height) / c.expected, 1e-2f) << where;
    }

    // At factor 2 the 540 x 960 screen is a 270 x 480 canvas; a centred element lands at twice its units.
    camera.pixelWidth = 540;
    camera.pixelHeight = 960;
    // Clears the reference left by the last case; while one is set, it decides the factor and
    // scaleFactor is ignored.
    canvas->referenceResolution = Vector2(0.0f);
    canvas->scaleFactor = 2.0f;
    RectTransform& element = Element(*root, Layout{});
    ExpectCorners(element.CanvasCorners(), Box({85, 190}, {185, 290}), "canvas units");
    ExpectCorners(element.ScreenCorners().corners, Box({170, 380}, {370, 580}), "pixels");
}

// The sign is 200 x 100 units at 0.01, so 2 x 1 world units. Its pivot, a quarter of the way
// along, stands at x = 1, so it spans 0.5 to 2.5, which is 270 + 48 = 318 to 270 + 240 = 510
// pixels.
TEST_F(UiLayoutTest, WorldSpaceCanvasesProjectThroughTheMainCamera) {
    Camera& camera = MainCamera(540, 960);
    camera.orthographic = true;
    camera.orthographicSize = 5.0f;  // 96 pixels per world unit on a 960-pixel-tall screen
    camera.GetTransform().SetPosition(Vector3(0, 0, -10));

    GameObject& object = engine.CreateGameObject("Sign");
    RectTransform& sign = object.AddComponent<RectTransform>();
    Canvas& world = object.AddComponent<Canvas>();
    world.renderMode = CanvasRenderMode::WorldSpace;
    sign.sizeDelta = Vector2(200, 100);
    sign.pivot = Vector2(0.25f, 0.5f);
    object.GetTransform().SetPosition(Vector3(1, 0, 0));
    object.GetTransform().SetLocalScale(Vector3(0.01f));  // 100 canvas units to the metre

    // In world space the size comes from the canvas's own sizeDelta, not from the screen.
    EXPECT_EQ(world.Size(), Vector2(200, 100));
    EXPECT_EQ(sign.Rect(), (UiRect{-50, -50, 200, 100}));
    ExpectCorners(sign.CanvasCorners(), Box({-50, -50}, {150, 50}), "canvas units");
    const ScreenQuad quad = sign.ScreenCorners();
    EXPECT_TRUE(quad.visible);
    // World x from 0.5 to 2.5, y from -0.5 to 0.5, around the screen centre (270, 480).
    ExpectCorners(quad.corners, Box({318, 432}, {510, 528}), "pixels");
    const Vector3 centre = world.CanvasToScreenPoint(Vector2(0, 0));
    // Canvas point (0, 0) is the sign's pivot: 270 + 96 = 366. The z is the distance in front of
    // the camera, from -10 to 0.
    EXPECT_NEAR(centre.x, 366.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-3f);

    // Twenty units at scale 2 and 0.01 make 0.4 world units, or 38.4 pixels, measured from the
    // sign's lower-left corner.
    RectTransform& child = Element(sign, Layout{.anchorMin = {0, 0},
                                                .anchorMax = {0, 0},
                                                .sizeDelta = {20, 20},
                                                .pivot = {0, 0},
                                                .scale = {2, 2}});
    ExpectCorners(child.ScreenCorners().corners, Box({318, 432}, {356.4f, 470.4f}), "child pixels");

    object.GetTransform().SetPosition(Vector3(1, 0, -20));  // behind the camera
    EXPECT_FALSE(sign.ScreenCorners().visible);
    object.GetTransform().SetPosition(Vector3(1, 0, 0));
    // The camera still exists, but without the tag there is no main camera to project through.
    camera.GetGameObject().tag = "Untagged";
    EXPECT_FALSE(sign.ScreenCorners().visible);
}

// Layout still works without a canvas: the child stretches over its parent's default 100 x 100
// rect, and corners are given around the top element's pivot. Only the place on screen is missing.
TEST_F(UiLayoutTest, ATreeWithoutACanvasHasNoScreenPlace) {
    GameObject& loose = engine.CreateGameObject("Loose");
    RectTransform& rect = loose.AddComponent<RectTransform>();
    RectTransform& child =
        Element(rect, Layout{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    EXPECT_EQ(child.RootCanvas(), nullptr);
    ExpectCorners(child.CanvasCorners(), Box({-50, -50}, {50, 50}), "own units");
    EXPECT_FALSE(child.ScreenCorners().visible);
}

}  // namespace
}  // namespace nw
