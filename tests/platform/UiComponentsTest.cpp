/*
 * Checks Image, Slider and the tweens that animate interface components. The first two tests feed
 * tables of values through the setters and compare what is stored, logged, shown and reported. The
 * last one runs each kind of interface tween through the same steps: halfway, finished, started
 * again and killed. It ends by destroying single components to show that their tweens go with them
 * without completing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/LogCapture.h"
#include "platform/RectTransform.h"
#include "platform/Slider.h"
#include "platform/TextLabel.h"
#include "platform/Tweens.h"

namespace nw {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(UiComponentsTest, FillAmountStaysInItsRange) {
    Engine engine;
    Image& image = engine.CreateGameObject("Bar").AddComponent<Image>();
    const struct {
        float set, expected;
        bool logs;
    } cases[] = {{0.25f, 0.25f, false},
                 {1.5f, 1.0f, false},
                 {-2.0f, 0.0f, false},
                 {std::numeric_limits<float>::infinity(), 1.0f, false},
                 {kNaN, 0.0f, true}};
    for (const auto& c : cases) {
        LogCapture log;
        image.SetFillAmount(c.set);
        EXPECT_EQ(image.FillAmount(), c.expected) << c.set;
        EXPECT_EQ(log.Contains("fill amount is not a number"), c.logs) << c.set;
    }
}

TEST(UiComponentsTest, SliderClampsItsValueMovesItsFillAndReportsChanges) {
    Engine engine;
    GameObject& object = engine.CreateGameObject("Slider");
    object.AddComponent<RectTransform>();
    // The fill is a child of the slider's rect, and the slider shows its value by moving the
    // fill's anchorMax.x between 0 and 1.
    GameObject& fillObject = engine.CreateGameObject("Fill", &object.GetTransform());
    RectTransform& fill = fillObject.AddComponent<RectTransform>();
    Slider& slider = object.AddComponent<Slider>();
    slider.fillRect = Ref<RectTransform>(&fill);
    std::vector<float> reported;
    Subscription subscription =
        slider.onValueChanged.Subscribe([&reported](float v) { reported.push_back(v); });

    // The rows share one slider, so a row's starting value is the result of the row before it.
    // Whether a change is reported depends on that, and reordering rows can change the expected
    // flag.
    const struct {
        float min, max;
        bool whole;
        float set, value, fillX;
        bool reports;
    } cases[] = {
        {0, 1, false, 0.25f, 0.25f, 0.25f, true},
        {0, 1, false, 0.25f, 0.25f, 0.25f, false},  // unchanged: no report
        {0, 1, false, 3.0f, 1.0f, 1.0f, true},
        {10, 20, false, 12.5f, 12.5f, 0.25f, true},
        {10, 20, false, -5.0f, 10.0f, 0.0f, true},
        {10, 20, true, 14.6f, 15.0f, 0.5f, true},
        {5, 5, false, 7.0f, 5.0f, 0.0f, true},  // empty range: fill stays empty
        {0, 4, false, kNaN, 0.0f, 0.0f, true},
    };
    for (const auto& c : cases) {
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.wholeNumbers = c.whole;
        reported.clear();
        slider.SetValue(c.set);
        EXPECT_EQ(slider.Value(), c.value) << c.set;
        EXPECT_NEAR(fill.anchorMax.x, c.fillX, 1e-6f) << c.set;
        // The listener receives the value after clamping and rounding, not the one passed in:
        // setting 3 in a range of 0 to 1 reports 1.
        EXPECT_EQ(reported, c.reports ? std::vector<float>{c.value} : std::vector<float>{}) << c.set;
    }
    reported.clear();
    // The range is still 0 to 4 from the last row, so 2 fills half. The fill has to follow even
    // though listeners are not told.
    slider.SetValueWithoutNotify(2.0f);
    EXPECT_EQ(fill.anchorMax.x, 0.5f);
    EXPECT_TRUE(reported.empty());
}

TEST(UiComponentsTest, InterfaceTweensReachTheirEndAndDieWithTheirComponent) {
    Engine engine;
    Tweens& tweens = engine.System<Tweens>();
    GameObject& object = engine.CreateGameObject("Panel");
    RectTransform& rect = object.AddComponent<RectTransform>();
    Image& image = object.AddComponent<Image>();
    TextLabel& label = object.AddComponent<TextLabel>();
    CanvasGroup& group = object.AddComponent<CanvasGroup>();

    // The start functions make a new tween at each call, which lets the loop run a row twice. The
    // target is the component's address, the key by which IsTweening and KillTweensOf find its
    // tweens.
    const struct {
        const char* name;
        std::function<TweenHandle()> start;
        const void* target;
        std::function<bool()> arrived;
    } cases[] = {
        {"image fade", [&] { return tweens.DOFade(image, 0.25f, 0.5f); }, &image,
         [&] { return image.color.a == 0.25f && image.color.r == 1.0f; }},
        {"image colour",
         [&] {
             return tweens.DOColor(image, Color{0.5f, 0, 1, 0.75f}, 0.5f);
         },
         &image,
         [&] {
             return image.color == Color{0.5f, 0, 1, 0.75f};
         }},
        {"fill amount", [&] { return tweens.DOFillAmount(image, 0.2f, 0.5f).SetEase(Ease::OutBack); }, &image,
         [&] { return image.FillAmount() == 0.2f; }},
        {"label fade", [&] { return tweens.DOFade(label, 0.0f, 0.5f); }, &label,
         [&] { return label.color.a == 0.0f; }},
        {"group fade", [&] { return tweens.DOFade(group, 0.4f, 0.5f); }, &group,
         [&] { return group.alpha == 0.4f; }},
        {"anchored position", [&] { return tweens.DOAnchorPos(rect, Vector2(30, -12), 0.5f); }, &rect,
         [&] { return rect.anchoredPosition == Vector2(30, -12); }},
    };
    for (const auto& c : cases) {
        int completions = 0;
        c.start().OnComplete([&completions] { ++completions; });
        engine.Frame(0.25f);
        // Half of the 0.5 s has passed here: the tween must be registered under its component and
        // must not have arrived yet.
        EXPECT_TRUE(tweens.IsTweening(c.target)) << c.name;
        EXPECT_FALSE(c.arrived()) << c.name;
        engine.Frame(0.25f);
        EXPECT_TRUE(c.arrived()) << c.name;
        EXPECT_EQ(completions, 1) << c.name;

        c.start();
        // A count of exactly 1 shows that the finished tween was removed and only the new one was
        // found.
        EXPECT_EQ(tweens.KillTweensOf(c.target), 1) << c.name;
    }

    // A destroyed owner ends its tweens without completing them.
    int completions = 0;
    TweenHandle fade = tweens.DOFade(group, 1.0f, 0.5f).OnComplete([&completions] { ++completions; });
    TweenHandle move =
        tweens.DOAnchorPos(rect, Vector2(0, 0), 0.5f).OnComplete([&completions] { ++completions; });
    // Only the two components are destroyed and their object stays, so the tweens must be tied to
    // the component they animate. The run that follows lasts twice their duration.
    engine.Destroy(group);
    engine.Destroy(rect);
    engine.RunFor(1.0, 0.25f);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace nw
