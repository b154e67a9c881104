/*
 * Feeds hand-made SDL events to the input mapper and checks what the game world sees of them:
 * touches, keys, scrolling, taps on a collider and clicks on a button. The helpers turn a world
 * point into a window point, pack it into an event and pass that to the mapper, which updates the
 * engine's Input. Taps, clicks and key states are read after engine frames have run, so a test
 * sends its events first, then steps frames, then checks. The fixture's one engine, camera and box
 * are shared by the helpers and the test bodies.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "InputMapper.h"
#include "Viewport.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/TapRouter.h"
#include "platform/UiEventSystem.h"
#include "support/TapProbe.h"

namespace nw {
namespace {

using test::TapProbe;

/// A 1080 x 960 window (the portrait view letterboxed in its middle) with a tappable box at the
/// world origin, fed with SDL events as the window's loop feeds them.
class InputMapperTest : public ::testing::Test {
protected:
    InputMapperTest() {
        GameObject& cameraObject = engine.CreateGameObject("Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.GetTransform().SetPosition(Vector3(0, 0, -10));
        camera = &cameraObject.AddComponent<Camera>();
        camera->orthographic = true;
        GameObject& box = engine.CreateGameObject("Box");
        // The box stands off both axes, so a mapping that flipped y or swapped x and y would send
        // the press past it.
        box.GetTransform().SetPosition(Vector3(1, 2, 0));
        box.AddComponent<BoxCollider>();
        probe = &box.AddComponent<TapProbe>();
        engine.System<TapRouter>();
        // A high-DPI window: twice as many pixels as window points.
        mapper.SetGeometry(540, 480, 1080, 960, FitViewport(1080, 960));
        // One frame runs with the finished scene before a test sends its first event.
        engine.Frame(0.02f);
    }

    /// The window point (SDL's coordinates, origin top-left) over a world point.
    SDL_Point WindowPointOf(Vector3 world) const {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        // Undoes the mapper's geometry: 270 pixels of letterbox lie left of the 540 pixel wide
        // view, y is flipped from the 960 pixel height, and two pixels make one window point. The
        // view's centre, pixel (270, 480), becomes window point (270, 240). The cast drops
        // fractions, so the result can be off by just under one point.
        return SDL_Point{static_cast<int>((screen.x + 270.0f) / 2.0f),
                         static_cast<int>((960.0f - screen.y) / 2.0f)};
    }
    void Mouse(Uint32 type, SDL_Point at) {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, so the position has to go into the member that belongs to the
        // event type. The zeroed `which` field keeps these events from looking like mouse events
        // made out of touches.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = at.x;
            event.motion.y = at.y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = at.x;
            event.button.y = at.y;
        }
        mapper.Handle(event);
    }
    void Finger(Uint32 type, SDL_FingerID id, SDL_Point at) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        // SDL reports finger positions as fractions of the window, not in points, hence the
        // division by the window's 540 x 480 points. Point (270, 240) becomes (0.5, 0.5).
        event.tfinger.x = static_cast<float>(at.x) / 540.0f;
        event.tfinger.y = static_cast<float>(at.y) / 480.0f;
        mapper.Handle(event);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(0.02f);
    }

    Engine engine;
    Camera* camera = nullptr;
    TapProbe* probe = nullptr;
    // Declared after the engine because its initializer takes the Input from it; members are built
    // in order of declaration.
    InputMapper mapper{engine.System<Input>()};
};

TEST_F(InputMapperTest, AClickOverAColliderTapsIt) {
    const SDL_Point over = WindowPointOf({1, 2, 0});
    Mouse(SDL_MOUSEBUTTONDOWN, over);
    // Press and release both arrive before a frame has run, and the quick click must still count
    // as exactly one tap.
    Mouse(SDL_MOUSEBUTTONUP, over);
    Frames(2);
    EXPECT_EQ(probe->taps, 1);
    const Input& input = engine.System<Input>();
    // Whole window points are two pixels wide, so the trip through WindowPointOf can lose almost
    // two pixels; that is the tolerance.
    EXPECT_NEAR(input.MousePosition().x, camera->WorldToScreenPoint({1, 2, 0}).x, 2.0f);

    // Dragged off before release: no tap.
    Mouse(SDL_MOUSEBUTTONDOWN, over);
    // A frame runs while the button is down over the box, so the drag begins from a press the game
    // has already seen.
    Frames(1);
    Mouse(SDL_MOUSEMOTION, WindowPointOf({-3, -3, 0}));
    Mouse(SDL_MOUSEBUTTONUP, WindowPointOf({-3, -3, 0}));
    Frames(2);
    EXPECT_EQ(probe->taps, 1);
}

TEST_F(InputMapperTest, FingersAreTouchesOfTheirOwnAndTouchMirroredMouseEventsAreIgnored) {
    const SDL_Point over = WindowPointOf({1, 2, 0});
    Finger(SDL_FINGERDOWN, 987654321, over);
    Finger(SDL_FINGERDOWN, 42, WindowPointOf({-3, 0, 0}));
    SDL_Event mirrored{};
    mirrored.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks the mouse events it makes out of touches with this id. If the mapper took this one
    // as a click, the count below would be three touches instead of two.
    mirrored.button.which = SDL_TOUCH_MOUSEID;
    mirrored.button.button = SDL_BUTTON_LEFT;
    mapper.Handle(mirrored);
    Frames(1);
    const Input& input = engine.System<Input>();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_NE(input.GetTouch(0).fingerId, input.GetTouch(1).fingerId);
    // The fingers lift by the SDL ids they came down with. One was over the box and the other over
    // empty ground, so one tap is expected from two releases.
    Finger(SDL_FINGERUP, 987654321, over);
    Finger(SDL_FINGERUP, 42, WindowPointOf({-3, 0, 0}));
    Frames(2);
    EXPECT_EQ(probe->taps, 1);
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputMapperTest, TheWheelPinchesWithTwoFingersThatLiftWhenItStops) {
    Mouse(SDL_MOUSEMOTION, SDL_Point{270, 240});
    const auto spread = [&] {
        const Input& input = engine.System<Input>();
        // Anything but exactly two touches gives 0, so a spread above zero also proves that both
        // pinch fingers are down.
        return input.TouchCount() == 2 ? std::abs(input.GetTouch(1).position.x - input.GetTouch(0).position.x)
                                       : 0.0f;
    };
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1.0f;
    wheel.wheel.timestamp = 1000;
    mapper.Handle(wheel);
    Frames(2);
    const float first = spread();
    EXPECT_GT(first, 0.0f);
    wheel.wheel.timestamp = 1050;
    mapper.Handle(wheel);
    // SDL stamps events in milliseconds while Tick takes seconds. 1.1 s is 50 ms after the second
    // notch at 1050, soon enough for the fingers to stay down.
    mapper.Tick(1.1);
    Frames(1);
    EXPECT_GT(spread(), first) << "wheel up spreads the fingers";
    // Now 450 ms have passed since the last notch, which counts as the wheel having stopped, so
    // both fingers lift.
    mapper.Tick(1.5);
    Frames(2);
    EXPECT_EQ(engine.System<Input>().TouchCount(), 0);
    EXPECT_EQ(probe->taps, 0);
}

TEST_F(InputMapperTest, TheWheelOverTheInterfaceOnlyScrollsAndPinchesNothing) {
    // The interface covers the view's left half.
    mapper.isOverUi = [](Vector2 screen) { return screen.x < 270.0f; };
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    wheel.wheel.preciseY = -1.0f;
    const Input& input = engine.System<Input>();
    // Window x 200 is view pixel 200 * 2 - 270 = 130, over the interface; x 400 is pixel 530, over
    // the world. The interface case has to come first: nothing ticks the mapper here, so fingers
    // from the world case would still be down. The scroll itself is reported in both cases.
    for (const auto& [x, fingers] : {std::pair{200, 0}, std::pair{400, 2}}) {
        Mouse(SDL_MOUSEMOTION, SDL_Point{x, 240});
        mapper.Handle(wheel);
        Frames(1);
        EXPECT_EQ(input.MouseScrollDelta().y, -1.0f) << x;
        EXPECT_EQ(input.TouchCount(), fingers) << x;
    }
}

TEST_F(InputMapperTest, AClickOverAButtonClicksItAndNotTheWorldBehind) {
    engine.System<UiEventSystem>();
    GameObject& canvasObject = engine.CreateGameObject("Canvas");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>();
    GameObject& buttonObject = engine.CreateGameObject("Button", &canvasObject.GetTransform());
    RectTransform& rect = buttonObject.AddComponent<RectTransform>();
    // Over the box's projection.
    const Vector3 boxOnScreen = camera->WorldToScreenPoint({1, 2, 0});
    // With both anchors at the parent's zero corner, the anchored position is an offset from that
    // corner, so the box's screen position can be used as it is.
    rect.anchorMin = rect.anchorMax = Vector2(0.0f);
    rect.anchoredPosition = Vector2(boxOnScreen);
    buttonObject.AddComponent<Image>();
    Button& button = buttonObject.AddComponent<Button>();
    int clicks = 0;
    Subscription counting = button.onClick.Subscribe([&] { ++clicks; });
    engine.Frame(0.02f);

    const SDL_Point over = WindowPointOf({1, 2, 0});
    Mouse(SDL_MOUSEBUTTONDOWN, over);
    Mouse(SDL_MOUSEBUTTONUP, over);
    Frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe->taps, 0) << "the interface is on top of the world";
}

TEST_F(InputMapperTest, EscapeIsTheBackKey) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    mapper.Handle(key);
    Frames(1);
    // GetKeyDown holds just for the frame that takes in the press, so it is checked after a single
    // frame.
    EXPECT_TRUE(engine.System<Input>().GetKeyDown(Key::Escape));
}

TEST_F(InputMapperTest, AWindowThatLosesThePlayerLetsGoOfFingersAndKeysWithoutATap) {
    const SDL_Point over = WindowPointOf({1, 2, 0});
    Mouse(SDL_MOUSEBUTTONDOWN, over);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RIGHT;
    mapper.Handle(key);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    mapper.Handle(wheel);
    Frames(2);
    Input& input = engine.System<Input>();
    // The held mouse button is one touch and the wheel's pinch adds two. This wheel event leaves
    // preciseY at zero, so the whole-number y is enough to start the pinch.
    ASSERT_EQ(input.TouchCount(), 3);
    ASSERT_TRUE(input.GetKey(Key::Right));

    mapper.LiftEverything();
    Frames(2);
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.GetKey(Key::Right));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(probe->taps, 0) << "a finger taken away taps nothing";
    Mouse(SDL_MOUSEBUTTONUP, over);  // the button comes up later, over the same place
    Frames(2);
    // The press this release belonged to is already gone, so it must not complete a tap.
    EXPECT_EQ(probe->taps, 0);
}

TEST_F(InputMapperTest, ViewKeysAreHeldFromDownToUp) {
    const struct {
        SDL_Keycode code;
        Key key;
    } cases[] = {{SDLK_LEFT, Key::Left},   {SDLK_UP, Key::Up},        {SDLK_d, Key::D},
                 {SDLK_EQUALS, Key::Plus}, {SDLK_KP_PLUS, Key::Plus}, {SDLK_KP_MINUS, Key::Minus},
                 {SDLK_HOME, Key::Home}};
    Input& input = engine.System<Input>();
    for (const auto& c : cases) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = c.code;
        mapper.Handle(event);
        event.key.repeat = 1;  // a held key repeats; that is no new press
        mapper.Handle(event);
        Frames(1);
        EXPECT_TRUE(input.GetKeyDown(c.key)) << c.code;
        Frames(1);
        EXPECT_TRUE(input.GetKey(c.key)) << c.code;
        EXPECT_FALSE(input.GetKeyDown(c.key)) << c.code;
        // The key has to come up before the next case: two of the codes share Key::Plus, and the
        // second would not be a new press if the first were still held. The repeat flag is still
        // set on this event and must not stop the release.
        event.type = SDL_KEYUP;
        mapper.Handle(event);
        Frames(1);
        EXPECT_FALSE(input.GetKey(c.key)) << c.code;
    }
}

}  // namespace
}  // namespace nw
