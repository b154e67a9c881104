#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <SDL_events.h>

#include "Viewport.h"
#include "platform/Math.h"

namespace nw {

class Input;

/// Turns SDL events into the engine's touches, pointer and keys: the mouse is the first finger, SDL
/// finger events are real multi-touch, the wheel is a two-finger pinch, Escape is the back key; arrows, WASD,
/// +/- and Home are held keys. Positions become screen pixels of the game's view (origin bottom-left, y up).
class InputMapper {
public:
    /// The finger the mouse plays.
    static constexpr int kMouseFinger = 0;
    /// The two fingers of a wheel pinch.
    static constexpr int kPinchFingers[2] = {8, 9};

    explicit InputMapper(Input& input) : input_(input) {}

    /// Whether the interface lies under a screen point; there the wheel only scrolls, so the pinch's
    /// fingers never press a button.
    std::function<bool(Vector2)> isOverUi;

    /// Window size in SDL's window coordinates, the drawable size in pixels (larger on high-DPI
    /// screens) and where the view sits in the drawable.
    void SetGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight, Viewport view);
    void Handle(const SDL_Event& event);
    /// The window lost the player (focus gone, minimised): every finger it holds is lifted without a
    /// tap and every key is let go, so nothing stays pressed until the player comes back.
    void LiftEverything();
    /// Lifts a wheel pinch once the wheel has been still for a moment; `now` in seconds.
    void Tick(double now);

    /// A point in window coordinates on the game's screen.
    Vector2 WindowToScreen(float x, float y) const;

private:
    void HandleWheel(const SDL_MouseWheelEvent& wheel, double now);
    int FingerSlot(SDL_FingerID id, bool claim);

    Input& input_;
    int windowWidth_ = 540;
    int windowHeight_ = 960;
    int drawableWidth_ = 540;
    int drawableHeight_ = 960;
    Viewport view_;
    bool mouseDown_ = false;
    Vector2 lastMouse_{0.0f};
    // SDL finger ids are large numbers; the game sees small ones, 1..7.
    std::array<SDL_FingerID, 7> fingers_{};
    std::array<bool, 7> fingerUsed_{};
    bool pinching_ = false;
    float pinchSpread_ = 0.0f;
    Vector2 pinchCentre_{0.0f};
    double lastWheel_ = 0.0;
};

}  // namespace nw
