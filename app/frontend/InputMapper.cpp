/*
 * Translates SDL events into calls on the engine's Input, with positions converted by the geometry
 * last given to SetGeometry. Mouse, touch fingers and wheel pinch use separate finger numbers, so
 * they can be active together without mixing. The wheel has no "up" event, so a pinch started in
 * HandleWheel stays down until Tick finds the wheel quiet or LiftEverything cancels it. Tick
 * therefore has to be called regularly, with a clock that matches SDL's event timestamps.
 */
#include "InputMapper.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/Input.h"

namespace nw {

namespace {
constexpr float kPinchStartSpread = 80.0f;  // pixels from the centre to each finger
constexpr float kPinchStepFactor = 1.1f;    // per wheel notch
// Counted from the latest notch, so steady scrolling stays one pinch.
constexpr double kPinchQuietSeconds = 0.2;

// Matches key codes, which follow the keyboard layout, not physical positions. Keys without a
// match give an empty result, which Handle ignores.
std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_w:
            return Key::W;
        case SDLK_a:
            return Key::A;
        case SDLK_s:
            return Key::S;
        case SDLK_d:
            return Key::D;
        // "+" shares its key with "=" on most layouts.
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            return Key::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return Key::Minus;
        case SDLK_HOME:
            return Key::Home;
        default:
            return std::nullopt;
    }
}
}  // namespace

// Sizes are raised to at least 1 because WindowToScreen divides by the window size.
void InputMapper::SetGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight,
                              Viewport view) {
    windowWidth_ = std::max(windowWidth, 1);
    windowHeight_ = std::max(windowHeight, 1);
    drawableWidth_ = std::max(drawableWidth, 1);
    drawableHeight_ = std::max(drawableHeight, 1);
    view_ = view;
}

// Scales to drawable pixels, then subtracts the view's corner and flips y. With a 540x960 window
// and a 1080x1920 view filling the drawable, (270, 240) becomes pixel (540, 480) and screen point
// (540, 1440). Points on the letterbox bars are not clamped and fall outside the view.
Vector2 InputMapper::WindowToScreen(float x, float y) const {
    const float px = x * static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    const float py = y * static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
    return Vector2(px - static_cast<float>(view_.x),
                   static_cast<float>(view_.height) - (py - static_cast<float>(view_.y)));
}

// Finds the slot a finger holds, or takes the first free one when `claim` is set; -1 means none.
// The used flag must be checked with the id, because a freed slot keeps its old id.
int InputMapper::FingerSlot(SDL_FingerID id, bool claim) {
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        if (fingerUsed_[i] && fingers_[i] == id) return static_cast<int>(i);
    }
    if (!claim) return -1;
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = id;
            return static_cast<int>(i);
        }
    }
    return -1;  // more fingers than the game follows
}

void InputMapper::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL mirrors touches as mouse events; the finger events already carry them.
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            const Vector2 p =
                WindowToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // The engine's numbers differ from SDL's: right is 1 and middle is 2. Other buttons
            // are ignored.
            const int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                               : event.button.button == SDL_BUTTON_RIGHT  ? 1
                               : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : -1;
            if (button < 0) return;
            input_.SetMousePosition(p);
            input_.SetMouseButton(button, down);
            lastMouse_ = p;
            // Only the left button plays a finger, and only on a real change. If LiftEverything
            // cancelled the touch while the button was held, the late button-up stops here and
            // makes no second lift.
            if (button != 0 || down == mouseDown_) return;
            mouseDown_ = down;
            if (down) {
                input_.PressTouch(kMouseFinger, p);
            } else {
                input_.ReleaseTouch(kMouseFinger, p);
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            const Vector2 p =
                WindowToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            input_.SetMousePosition(p);
            lastMouse_ = p;
            // Without the button held, a move is only a hover and touches nothing.
            if (mouseDown_) input_.MoveTouch(kMouseFinger, p);
            return;
        }
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            HandleWheel(event.wheel, static_cast<double>(event.wheel.timestamp) / 1000.0);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool down = event.type == SDL_FINGERDOWN;
            // Only a finger going down may claim a slot. Later events of a finger that got none,
            // or that LiftEverything cancelled, find -1 and are dropped.
            const int slot = FingerSlot(event.tfinger.fingerId, down);
            if (slot < 0) return;
            // SDL gives finger positions as fractions of the window: 0.5 across a 540 wide window
            // is 270.
            const Vector2 p = WindowToScreen(event.tfinger.x * static_cast<float>(windowWidth_),
                                             event.tfinger.y * static_cast<float>(windowHeight_));
            // Slot 0 becomes finger 1, since 0 is the mouse.
            const int finger = slot + 1;
            // True when this is the only finger down, not just the earliest. It is counted before
            // a lifted finger frees its slot, so the simulated button goes down with the first
            // finger and up with the last.
            const bool first = std::count(fingerUsed_.begin(), fingerUsed_.end(), true) == 1;
            if (event.type == SDL_FINGERDOWN) {
                input_.PressTouch(finger, p);
            } else if (event.type == SDL_FINGERMOTION) {
                input_.MoveTouch(finger, p);
            } else {
                input_.ReleaseTouch(finger, p);
                fingerUsed_[static_cast<std::size_t>(slot)] = false;
            }
            if (first && input_.simulateMouseWithTouches) {
                input_.SetMousePosition(p);
                // Motion is left out because `down` is false for it too, which would release the
                // button in mid-drag.
                if (event.type != SDL_FINGERMOTION) input_.SetMouseButton(0, down);
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const std::optional<Key> key = KeyOf(event.key.keysym.sym);
            if (!key) return;
            if (event.type == SDL_KEYUP) {
                input_.ReleaseKey(*key);
            } else if (event.key.repeat == 0) {
                // Auto-repeat events of a held key are skipped, so one hold is one press.
                input_.PressKey(*key);
            }
            return;
        }
        default:
            return;
    }
}

void InputMapper::HandleWheel(const SDL_MouseWheelEvent& wheel, double now) {
    // The precise value keeps fractions of a notch from smooth-scrolling devices; the whole count
    // is the fallback when it is zero.
    const float notches = wheel.preciseY != 0.0f ? wheel.preciseY : static_cast<float>(wheel.y);
    input_.ScrollMouse(Vector2(wheel.preciseX, notches));
    if (!std::isfinite(notches) || notches == 0.0f) return;
    // Checked only when a pinch would start; one already running goes on even if the pointer moves
    // over the interface.
    if (!pinching_ && isOverUi && isOverUi(lastMouse_)) return;
    if (!pinching_) {
        pinching_ = true;
        // Fixed for the whole pinch, so moving the mouse while scrolling does not drag the fingers
        // along.
        pinchCentre_ = lastMouse_;
        pinchSpread_ = kPinchStartSpread;
        input_.PressTouch(kPinchFingers[0], pinchCentre_ - Vector2(pinchSpread_, 0.0f));
        input_.PressTouch(kPinchFingers[1], pinchCentre_ + Vector2(pinchSpread_, 0.0f));
    }
    // Wheel up spreads the fingers: zooming in, as on a phone.
    pinchSpread_ = std::clamp(pinchSpread_ * std::pow(kPinchStepFactor, notches), 10.0f, 2000.0f);
    // One notch up moves each finger from 80 to 88 pixels off the centre, one down to about 72.7.
    // Inside the limits, equal notches up and down cancel out.
    input_.MoveTouch(kPinchFingers[0], pinchCentre_ - Vector2(pinchSpread_, 0.0f));
    input_.MoveTouch(kPinchFingers[1], pinchCentre_ + Vector2(pinchSpread_, 0.0f));
    lastWheel_ = now;
}

// Clears its own flags along with each cancelled touch, so calling it again cancels no touch
// twice.
void InputMapper::LiftEverything() {
    if (mouseDown_) {
        mouseDown_ = false;
        input_.CancelTouch(kMouseFinger);
        input_.SetMouseButton(0, false);
    }
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        if (!fingerUsed_[i]) continue;
        fingerUsed_[i] = false;
        input_.CancelTouch(static_cast<int>(i) + 1);
    }
    if (pinching_) {
        pinching_ = false;
        input_.CancelTouch(kPinchFingers[0]);
        input_.CancelTouch(kPinchFingers[1]);
    }
    // Held keys are not tracked here, so the whole range is released. This relies on Key values
    // running from 0 to Home; a key placed after Home would stay held.
    for (int key = 0; key <= static_cast<int>(Key::Home); ++key) input_.ReleaseKey(static_cast<Key>(key));
}

// With the last notch at 10.0 seconds, a call at 10.1 keeps the pinch and one at 10.3 ends it. The
// fingers are released where the last notch left them, so the lift adds no movement.
void InputMapper::Tick(double now) {
    if (!pinching_ || now - lastWheel_ < kPinchQuietSeconds) return;
    pinching_ = false;
    input_.ReleaseTouch(kPinchFingers[0], pinchCentre_ - Vector2(pinchSpread_, 0.0f));
    input_.ReleaseTouch(kPinchFingers[1], pinchCentre_ + Vector2(pinchSpread_, 0.0f));
}

}  // namespace nw
