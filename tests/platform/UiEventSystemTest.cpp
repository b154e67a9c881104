#include <gtest/gtest.h>

#include <string>

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/TapRouter.h"
#include "platform/TextLabel.h"
#include "platform/UiEventSystem.h"
#include "support/TapProbe.h"

namespace nw {
namespace {

using test::TapProbe;

/// A 540 x 960 screen: an orthographic camera looking along +z at a box at the origin, and an overlay
/// canvas with a 100 x 100 button at its centre, right over the box.
class UiEventSystemTest : public ::testing::Test {
protected:
    UiEventSystemTest() {
        GameObject& cameraObject = engine.CreateGameObject("Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.GetTransform().SetPosition(Vector3(0, 0, -10));
        cameraObject.AddComponent<Camera>().orthographic = true;

        GameObject& box = engine.CreateGameObject("Box");
        box.AddComponent<BoxCollider>().size = Vector3(4.0f);
        probe = &box.AddComponent<TapProbe>();

        canvas = &engine.CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        button = &MakeButton("Button", *canvas, Vector2(0, 0));
        subscription = button->onClick.Subscribe([this] { ++clicks; });
        engine.Frame(0.02f);
    }

    Button& MakeButton(const std::string& name, GameObject& parent, Vector2 offset) {
        GameObject& object = Element(name, parent, offset, Vector2(100, 100));
        Image& image = object.AddComponent<Image>();
        Button& made = object.AddComponent<Button>();
        made.targetGraphic = Ref<Image>(&image);
        return made;
    }

    GameObject& Element(const std::string& name, GameObject& parent, Vector2 offset, Vector2 size) {
        GameObject& object = engine.CreateGameObject(name, &parent.GetTransform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.anchoredPosition = offset;
        rect.sizeDelta = size;
        return object;
    }

    void Tap(Vector2 down, Vector2 up, bool cancel = false) {
        input.PressTouch(3, down);
        engine.Frame(0.02f);
        if (cancel) {
            input.CancelTouch(3);
        } else {
            input.ReleaseTouch(3, up);
        }
        engine.Frame(0.02f);
    }

    Engine engine;
    Input& input = engine.System<Input>();
    UiEventSystem& ui = engine.System<UiEventSystem>();
    TapProbe* probe = nullptr;
    GameObject* canvas = nullptr;
    Button* button = nullptr;
    Subscription subscription;
    int clicks = 0;
    const Vector2 centre{270, 480};
};

TEST_F(UiEventSystemTest, PressAndReleaseOnTheSameUsableButtonClicks) {
    // Within the drag threshold of the press (12 pixels on this 960-pixel-tall screen), and past it.
    const Vector2 inside{277, 487};
    const Vector2 dragged{270, 493};
    const Vector2 outside{270, 600};
    const struct {
        const char* name;
        Vector2 down, up;
        bool cancel;
        bool interactable, groupInteractable;
        int clicks;
    } cases[] = {
        {"pressed and released on it", centre, inside, false, true, true, 1},
        {"dragged across it", centre, dragged, false, true, true, 0},
        {"released elsewhere", centre, outside, false, true, true, 0},
        {"pressed elsewhere, released on it", outside, centre, false, true, true, 0},
        {"canceled", centre, centre, true, true, true, 0},
        {"not interactable", centre, centre, false, false, true, 0},
        {"locked by a canvas group", centre, centre, false, true, false, 0},
    };
    CanvasGroup& group = canvas->AddComponent<CanvasGroup>();
    for (const auto& c : cases) {
        clicks = 0;
        button->interactable = c.interactable;
        group.interactable = c.groupInteractable;
        Tap(c.down, c.up, c.cancel);
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }

    // Locked between press and release: no click.
    clicks = 0;
    button->interactable = true;
    group.interactable = true;
    input.PressTouch(1, centre);
    engine.Frame(0.02f);
    button->interactable = false;
    input.ReleaseTouch(1, centre);
    engine.Frame(0.02f);
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    button->Click();
    EXPECT_EQ(clicks, 1);
    button->GetGameObject().SetActive(false);
    button->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventSystemTest, TheTopmostTapTargetDecidesAndLabelsLetTapsThroughToTheirButton) {
    // A label on the button takes no taps, so the button under it answers.
    GameObject& caption = Element("Caption", button->GetGameObject(), Vector2(0, 0), Vector2(100, 100));
    caption.AddComponent<TextLabel>().text = "Buy";
    // An icon that takes taps finds the button among its ancestors.
    GameObject& icon = Element("Icon", button->GetGameObject(), Vector2(40, 40), Vector2(40, 40));
    icon.AddComponent<Image>();
    // A later sibling overlapping the button's right edge is on top of it.
    Button& other = MakeButton("Other", *canvas, Vector2(90, 0));
    // A panel of a higher canvas covers the left edge and takes no clicks itself.
    GameObject& top = engine.CreateGameObject("Top");
    top.AddComponent<RectTransform>();
    top.AddComponent<Canvas>().sortingOrder = 1;
    Element("Cover", top, Vector2(-90, 0), Vector2(100, 100)).AddComponent<Image>();
    GameObject& seeThrough = Element("SeeThrough", top, Vector2(0, 200), Vector2(100, 100));
    seeThrough.AddComponent<Image>().raycastTarget = false;
    engine.Frame(0.02f);

    const struct {
        const char* name;
        Vector2 point;
        const Button* button;
        bool overUi;
    } cases[] = {
        {"through the label", centre, button, true},
        {"on the icon", {305, 510}, button, true},
        {"on the overlapping sibling", {315, 480}, &other, true},
        {"on the covering panel", {225, 480}, nullptr, true},
        {"through a graphic that takes no taps", {270, 680}, nullptr, false},
        {"on nothing", {100, 100}, nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui.ButtonAt(c.point), c.button) << c.name;
        EXPECT_EQ(ui.IsPointerOverUi(c.point), c.overUi) << c.name;
    }

    // The hit test follows changes from one frame to the next.
    button->GetGameObject().GetComponent<RectTransform>()->anchoredPosition = Vector2(0, -300);
    engine.Frame(0.02f);
    EXPECT_EQ(ui.ButtonAt(Vector2(270, 180)), button);
    EXPECT_EQ(ui.ButtonAt(centre), nullptr);
}

TEST_F(UiEventSystemTest, TouchesOnAButtonNeverReachTheWorldBeneath) {
    Tap(centre, centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe->downs, 0);
    EXPECT_EQ(probe->taps, 0);

    // Beside the button the box is still there to be tapped.
    const Vector2 beside = centre + Vector2(80, 0);
    ASSERT_FALSE(ui.IsPointerOverUi(beside));
    Tap(beside, beside);
    EXPECT_EQ(probe->taps, 1);

    // A button that cannot be used still covers what is under it.
    button->interactable = false;
    Tap(centre, centre);
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(clicks, 1);
}

// Lifted in the frame of the destroy, the finger finds the button still in memory, only marked; a
// click then would count here rather than crash. Lifted later, the button is gone.
TEST_F(UiEventSystemTest, AButtonDestroyedWhilePressedIsNotClicked) {
    engine.Destroy(button->GetGameObject());
    engine.Frame(0.02f);
    const struct {
        const char* name;
        bool wholeObject;
        bool liftInTheSameFrame;
    } cases[] = {
        {"object destroyed, lifted in the same frame", true, true},
        {"button destroyed, lifted in the same frame", false, true},
        {"object destroyed, lifted a frame later", true, false},
        {"button destroyed, lifted a frame later", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Button& doomed = MakeButton("Doomed", *canvas, Vector2(0, 0));
        int heard = 0;
        Subscription counted = doomed.onClick.Subscribe([&heard] { ++heard; });
        engine.Frame(0.02f);
        input.PressTouch(0, centre);
        engine.Frame(0.02f);
        GameObject& object = doomed.GetGameObject();
        if (c.wholeObject) {
            engine.Destroy(object);
        } else {
            engine.Destroy(doomed);
        }
        if (!c.liftInTheSameFrame) engine.Frame(0.02f);
        input.ReleaseTouch(0, centre);
        engine.Frame(0.02f);
        EXPECT_EQ(heard, 0);
        EXPECT_EQ(probe->taps, 0) << "the press began over the interface";
        if (!c.wholeObject) engine.Destroy(object);
        engine.Frame(0.02f);
    }

    // A handler may destroy its own button.
    Button& next = MakeButton("Next", *canvas, Vector2(0, 0));
    Subscription destroyer = next.onClick.Subscribe([this, &next] {
        ++clicks;
        engine.Destroy(next.GetGameObject());
    });
    engine.Frame(0.02f);
    Tap(centre, centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(engine.Find("Canvas/Next"), nullptr);
}

}  // namespace
}  // namespace nw
