/*
 * Drives a vertical list of snapping pages with made-up touches, wheel notches and direct calls,
 * then checks where it comes to rest. Touches and notches are queued on Input and take effect as
 * the engine runs frames, so exact offsets are compared only once the easing has had time to
 * finish. Content moves up as the page number grows: page n rests at an offset of n * 300. The
 * fixture's subscriptions record clicks and page changes for the tests to compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/RectMask.h"
#include "platform/RectTransform.h"
#include "platform/ScrollSnap.h"
#include "platform/UiDrawList.h"
#include "platform/UiEventSystem.h"

namespace nw {
namespace {

constexpr float kFrame = 0.02f;
constexpr float kPage = 300.0f;

/// A 540 x 960 screen with a 540 x 300 list at its centre (screen y 330..630) holding three pages; the
/// first page has a button at its centre.
class ScrollSnapTest : public ::testing::Test {
protected:
    ScrollSnapTest() {
        GameObject& canvas = engine.CreateGameObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& viewport = Element("List", canvas, Vector2(540, kPage));
        viewport.AddComponent<Image>();
        viewport.AddComponent<RectMask>();
        list = &viewport.AddComponent<ScrollSnap>();
        GameObject& content = Element("Content", viewport, Vector2(0, 0));
        list->content = Ref<RectTransform>(content.GetComponent<RectTransform>());
        for (int i = 0; i < 3; ++i) {
            // Pages get no size or position here, so the spacing of one list height that the tests
            // expect does not come from the fixture.
            GameObject& page = Element("Page" + std::to_string(i), content, Vector2(0, 0));
            pages.push_back(&page.AddComponent<Image>());
        }
        GameObject& press = Element("Button", pages[0]->GetGameObject(), Vector2(100, 100));
        press.AddComponent<Image>();
        clickSubscription = press.AddComponent<Button>().onClick.Subscribe([this] { ++clicks; });
        pageSubscription =
            list->OnSelectionPageChangedEvent.Subscribe([this](int page) { changes.push_back(page); });
        engine.Frame(kFrame);
        // The page subscription is already live, and GoToScreenEasesThereAndReportsTheChangeOnce
        // compares the whole record with {2} without clearing it, so this placement must not
        // report a change.
        list->GoToScreenImmediate(0);
    }

    GameObject& Element(const std::string& name, GameObject& parent, Vector2 size) {
        GameObject& object = engine.CreateGameObject(name, &parent.GetTransform());
        object.AddComponent<RectTransform>().sizeDelta = size;
        return object;
    }

    float Offset() const { return list->content->anchoredPosition.y; }

    /// A finger pressed at `from` that moves `steps` equal steps up by `rise` pixels in all, a frame
    /// each, then lifts (or is taken away), and the snap that follows.
    void Drag(Vector2 from, float rise, int steps, bool cancel = false) {
        input.PressTouch(1, from);
        engine.Frame(kFrame);
        for (int i = 1; i <= steps; ++i) {
            // Measured from the start instead of added up, so the last step lands on the full
            // rise: 180 over 36 steps gives 5 at the first and 180 at the last.
            input.MoveTouch(1,
                            from + Vector2(0.0f, rise * static_cast<float>(i) / static_cast<float>(steps)));
            engine.Frame(kFrame);
        }
        if (cancel) {
            input.CancelTouch(1);
        } else {
            input.ReleaseTouch(1, from + Vector2(0.0f, rise));
        }
        Settle();
    }
    void Settle() {
        // Thirty frames of 0.02 give the easing 0.6 to end in; the tests compare offsets exactly,
        // so it must have landed by then.
        for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
    }

    Engine engine;
    Input& input = engine.System<Input>();
    ScrollSnap* list = nullptr;
    std::vector<Image*> pages;
    int clicks = 0;
    std::vector<int> changes;
    // Subscriptions are declared after the counters and the engine, so they are destroyed before
    // what their callbacks write to.
    Subscription clickSubscription;
    Subscription pageSubscription;
    const Vector2 centre{270, 480};
};

TEST_F(ScrollSnapTest, ADragSnapsToTheNearestPageOrOnToTheNextWhenFlicked) {
    // Half a page is 150. The slow cases move 5 pixels a frame, so distance decides: 180 passes
    // the half and 120 does not. The flick covers only 60, but at 30 a frame, so speed carries it
    // on. Pulling down from page 0 has no earlier page to reach.
    const struct {
        const char* name;
        float rise;
        int steps;
        bool cancel;
        int page;
    } cases[] = {
        {"slowly past half a page", 180.0f, 36, false, 1},
        {"slowly short of half a page", 120.0f, 24, false, 0},
        {"flicked a little way", 60.0f, 2, false, 1},
        {"slowly down from the first page", -200.0f, 40, false, 0},
        {"taken away past half a page", 180.0f, 36, true, 1},
    };
    for (const auto& c : cases) {
        list->GoToScreenImmediate(0);
        changes.clear();
        Drag(centre, c.rise, c.steps, c.cancel);
        EXPECT_FALSE(list->IsDragging()) << c.name;
        EXPECT_EQ(list->CurrentPage(), c.page) << c.name;
        EXPECT_EQ(Offset(), kPage * static_cast<float>(c.page)) << c.name;
        EXPECT_EQ(changes, c.page == 0 ? std::vector<int>{} : std::vector<int>{c.page}) << c.name;
    }
    // A finger that goes down beside the list moves nothing.
    list->GoToScreenImmediate(0);
    Drag(Vector2(270, 800), 180.0f, 36);
    EXPECT_EQ(list->CurrentPage(), 0);
}

TEST_F(ScrollSnapTest, EachWheelNotchOverTheListMovesOnePageAndABurstStopsAtTheLast) {
    input.SetMousePosition(centre);
    input.ScrollMouse(Vector2(0.0f, -1.0f));
    Settle();
    EXPECT_EQ(list->CurrentPage(), 1);
    EXPECT_EQ(Offset(), kPage);
    input.ScrollMouse(Vector2(0.0f, 1.0f));
    Settle();
    EXPECT_EQ(list->CurrentPage(), 0);

    // All 300 notches are queued before a frame runs; from page 0 there are just two pages to go,
    // so the surplus must have no effect.
    for (int i = 0; i < 300; ++i) input.ScrollMouse(Vector2(0.0f, -1.0f));
    Settle();
    EXPECT_EQ(list->CurrentPage(), 2);
    EXPECT_EQ(Offset(), 2.0f * kPage);

    input.SetMousePosition(Vector2(270, 800));
    input.ScrollMouse(Vector2(0.0f, 1.0f));
    Settle();
    EXPECT_EQ(list->CurrentPage(), 2) << "the wheel beside the list";
}

TEST_F(ScrollSnapTest, GoToScreenEasesThereAndReportsTheChangeOnce) {
    list->GoToScreen(2);
    // The target is already page 2, so the repeat must not add a second report.
    list->GoToScreen(2);
    EXPECT_EQ(list->CurrentPage(), 2);
    engine.Frame(kFrame);
    EXPECT_GT(Offset(), 0.0f);
    EXPECT_LT(Offset(), 2.0f * kPage) << "on its way";
    Settle();
    EXPECT_EQ(Offset(), 2.0f * kPage);
    list->GoToScreen(99);
    EXPECT_EQ(changes, std::vector<int>{2});
    list->GoToScreenImmediate(1);
    EXPECT_EQ(Offset(), kPage);
    EXPECT_EQ(changes, std::vector<int>{2}) << "set-up reports nothing";
}

TEST_F(ScrollSnapTest, APressThatTravelsScrollsWithoutClickingTheButtonUnderIt) {
    // Proves that the button can be hit here; without this the unchanged counts below would mean
    // nothing.
    input.PressTouch(1, centre);
    engine.Frame(kFrame);
    input.ReleaseTouch(1, centre);
    engine.Frame(kFrame);
    EXPECT_EQ(clicks, 1) << "a tap still clicks";

    Drag(centre, 40.0f, 8);
    EXPECT_EQ(clicks, 1);
    // Lifted back over the button after travelling: still a drag.
    input.PressTouch(1, centre);
    engine.Frame(kFrame);
    input.MoveTouch(1, centre + Vector2(0.0f, 60.0f));
    engine.Frame(kFrame);
    // Start and end points are equal, so comparing those two alone would take this for a tap; the
    // 60 travelled in between has to count.
    input.ReleaseTouch(1, centre);
    Settle();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list->CurrentPage(), 0);
}

TEST_F(ScrollSnapTest, ALockedListIgnoresFingerAndWheelButTheGameStillTurnsIt) {
    list->SetEnabled(false);
    Drag(centre, 180.0f, 36);
    input.SetMousePosition(centre);
    input.ScrollMouse(Vector2(0.0f, -1.0f));
    Settle();
    EXPECT_EQ(list->CurrentPage(), 0);
    EXPECT_EQ(Offset(), 0.0f);
    list->GoToScreen(1);
    Settle();
    EXPECT_EQ(Offset(), kPage);
    EXPECT_EQ(changes, std::vector<int>{1});

    // Locked in the middle of a drag: the list lets go and settles on its page.
    list->SetEnabled(true);
    input.PressTouch(1, centre);
    engine.Frame(kFrame);
    for (int i = 1; i <= 10; ++i) {
        input.MoveTouch(1, centre + Vector2(0.0f, 10.0f * static_cast<float>(i)));
        engine.Frame(kFrame);
    }
    // Stops here unless a drag is under way, since the rest is about interrupting one.
    ASSERT_TRUE(list->IsDragging());
    list->SetEnabled(false);
    input.ReleaseTouch(1, centre);
    Settle();
    EXPECT_FALSE(list->IsDragging());
    // The earlier GoToScreen left the list on page 1, so that is where it settles.
    EXPECT_EQ(Offset(), kPage);
}

TEST_F(ScrollSnapTest, PagesOutsideTheListAreNeitherDrawnNorTapped) {
    const auto listed = [this](const Image* page) {
        const std::vector<UiDrawItem> items = CollectUiDrawList(engine);
        return std::any_of(items.begin(), items.end(),
                           [page](const UiDrawItem& i) { return i.image.Get() == page; });
    };
    EXPECT_TRUE(listed(pages[0]));
    EXPECT_FALSE(listed(pages[1]));  // just below the list
    EXPECT_FALSE(listed(pages[2]));
    // Half a page on: page 1's top half shows, its lower half is clipped away from taps.
    list->content->anchoredPosition.y = kPage * 0.5f;
    engine.Frame(kFrame);
    ASSERT_TRUE(listed(pages[1]));
    UiEventSystem& ui = engine.System<UiEventSystem>();
    EXPECT_EQ(ui.RaycastTargetAt(Vector2(270, 400)), pages[1]);
    EXPECT_NE(ui.RaycastTargetAt(Vector2(270, 300)), pages[1]);
}

}  // namespace
}  // namespace nw
