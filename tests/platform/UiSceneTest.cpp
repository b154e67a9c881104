/*
 * Writes a small scene as JSON, loads it through the engine and checks that it yields a working
 * interface. One test follows the whole path: component fields and object references are read,
 * layout and the slider act on them, the draw list is collected, and a touch on the button reaches
 * its handler. The checks before the first frame look at the state straight after loading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/PlatformTypes.h"
#include "platform/RectTransform.h"
#include "platform/Slider.h"
#include "platform/TextLabel.h"
#include "platform/TypeRegistry.h"
#include "platform/UiDrawList.h"
#include "platform/UiTypes.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

// Object references are written as paths from the scene's root, such as "Hud/Volume/Fill", and
// enum fields by name. The Fill states an anchorMax of 1 that disagrees with the slider's value of
// 4 out of 10, so the test can tell which of the two prevails.
constexpr const char* kHudScene = R"({
    "name": "Hud",
    "objects": [
        {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Hud",
         "components": [
            {"type": "RectTransform"},
            {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 2, "scaleFactor": 1.0,
                "referenceResolution": {"x": 1080.0, "y": 1920.0}, "matchWidthOrHeight": 1.0}},
            {"type": "CanvasGroup", "fields": {"alpha": 0.5, "interactable": true, "blocksRaycasts": true,
                "ignoreParentGroups": false}}],
         "children": [
            {"name": "Timer", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": {"x": 0.0, "y": 1.0}, "anchorMax": {"x": 1.0, "y": 1.0},
                    "anchoredPosition": {"x": 0.0, "y": -10.0}, "sizeDelta": {"x": -40.0, "y": 100.0},
                    "pivot": {"x": 0.5, "y": 1.0}}},
                {"type": "Image", "fields": {"color": {"r": 1.0, "g": 0.5, "b": 0.0, "a": 1.0}, "sprite": "RoundedBar",
                    "type": "Filled", "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 0.75,
                    "raycastTarget": false}}]},
            {"name": "Coins", "components": [
                {"type": "RectTransform"},
                {"type": "TextLabel", "fields": {"text": "<b>12</b> coins", "fontSize": 48.0,
                    "color": {"r": 1.0, "g": 1.0, "b": 0.0, "a": 1.0}, "alignment": "UpperLeft", "richText": true,
                    "raycastTarget": false}}]},
            {"name": "Buy", "components": [
                {"type": "RectTransform", "fields": {"anchoredPosition": {"x": 0.0, "y": -300.0},
                    "sizeDelta": {"x": 300.0, "y": 120.0}}},
                {"type": "Image", "fields": {"sprite": "Button"}},
                {"type": "Button", "fields": {"interactable": true, "targetGraphic": {"ref": "Hud/Buy"},
                    "disabledTint": {"r": 0.5, "g": 0.5, "b": 0.5, "a": 0.5}}}]},
            {"name": "Volume", "components": [
                {"type": "RectTransform"},
                {"type": "Slider", "fields": {"minValue": 0.0, "maxValue": 10.0, "wholeNumbers": true,
                    "fillRect": {"ref": "Hud/Volume/Fill"}, "value": 4.0}}],
             "children": [{"name": "Fill", "components": [{"type": "RectTransform",
                "fields": {"anchorMin": {"x": 0.0, "y": 0.0}, "anchorMax": {"x": 1.0, "y": 1.0}}}]}]}
         ]}
    ]
})";

TEST(UiSceneTest, ASceneFileDeclaresAWorkingInterface) {
    test::TempDirectory temp;
    std::filesystem::create_directories(temp.Path() / "scenes");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the engine reads it.
    std::ofstream(temp.Path() / "scenes" / "Hud.json") << kHudScene;
    Engine::Options options;
    options.assetDirectory = temp.Path();
    Engine engine(std::move(options));
    // Both registrations come before the load, because the scene names its components by type.
    RegisterPlatformTypes(engine.Types());
    RegisterUiTypes(engine.Types());
    ASSERT_TRUE(engine.LoadScene("Hud"));

    const Canvas* canvas = engine.FindObjectOfType<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 2);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);  // 960 of 1920 pixels tall
    // At factor 0.5 the canvas is 1080 x 1920 units. The timer stretches across it less 40, so
    // 1040 wide and 100 high, and its pivot at the top centre puts the low corner at (-520, -100).
    EXPECT_EQ(engine.Find("Hud/Timer")->GetComponent<RectTransform>()->Rect(),
              (UiRect{-520, -100, 1040, 100}));
    const Slider* slider = engine.FindObjectOfType<Slider>();
    EXPECT_EQ(slider->Value(), 4.0f);
    // The fill's own anchors were read after the slider's value; the slider still wins.
    EXPECT_FLOAT_EQ(engine.Find("Hud/Volume/Fill")->GetComponent<RectTransform>()->anchorMax.x, 0.4f);

    // Three items in scene order: the timer image, the coins text and the button image. The volume
    // slider and its fill have no graphic and add nothing.
    const std::vector<UiDrawItem> items = CollectUiDrawList(engine);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].sprite, "RoundedBar");
    EXPECT_EQ(items[0].fillMethod, FillMethod::Radial360);
    EXPECT_EQ(items[0].fillOrigin, 2);
    EXPECT_EQ(items[0].fillAmount, 0.75f);
    // The image's alpha of 1 is multiplied by the canvas group's 0.5; the colour channels stay as
    // written.
    EXPECT_EQ(items[0].color, (Color{1.0f, 0.5f, 0.0f, 0.5f}));
    EXPECT_FALSE(items[0].raycastTarget);
    EXPECT_NEAR(items[0].corners[1].y, 960.0f - 5.0f, 1e-3f);  // 10 canvas units below the top, at 0.5
    EXPECT_EQ(items[1].kind, UiDrawKind::Text);
    EXPECT_EQ(items[1].alignment, TextAnchor::UpperLeft);
    // "<b>12</b> coins" splits where bold ends, into "12" and " coins", both at size 48.
    ASSERT_EQ(items[1].runs.size(), 2u);
    EXPECT_TRUE(items[1].runs[0].bold);
    EXPECT_EQ(items[1].runs[1].size, 48.0f);
    EXPECT_EQ(items[2].sprite, "Button");

    Button* buy = engine.Find("Hud/Buy")->GetComponent<Button>();
    // The path names an object, and the typed reference finds the Image on it; here that is the
    // button's own object.
    EXPECT_EQ(buy->targetGraphic.Get(), engine.Find("Hud/Buy")->GetComponent<Image>());
    EXPECT_EQ(buy->disabledTint, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    int clicks = 0;
    Subscription subscription = buy->onClick.Subscribe([&clicks] { ++clicks; });
    // The button sits 300 canvas units below the centre: 150 pixels at this scale.
    Input& input = engine.System<Input>();
    // The button is 300 x 120 units, so on screen it covers x 195 to 345 and y 300 to 360, with
    // this point at its centre. The frame that follows lets the press be handled before the finger
    // lifts.
    input.PressTouch(0, Vector2(270, 330));
    engine.Frame(0.02f);
    // The finger moves 10 and 5 pixels, about 11.2 in all. That is still on the button and just
    // under the 12-pixel drag threshold of a 960-pixel-tall screen, so it counts as a click.
    input.ReleaseTouch(0, Vector2(280, 335));
    engine.Frame(0.02f);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace nw
