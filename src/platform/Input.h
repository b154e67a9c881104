#pragma once

#include <cstdint>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"

namespace nw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// Keys the game reads; Escape is the device's back key, the others move the view on a desktop.
enum class Key { Escape, Left, Right, Up, Down, W, A, S, D, Plus, Minus, Home };

/// One finger on the screen this frame, in screen pixels (origin bottom-left, y up).
struct Touch {
    int fingerId = -1;
    Vector2 position{0.0f};
    /// Movement since the previous frame.
    Vector2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Canceled;
};

/// This frame's touches, pointer and keys. The front end (or a test) feeds events at any time; they
/// take effect at the start of the next frame, in order, with at most one press or release per finger,
/// mouse button and key a frame: a press and release fed together show on two frames. An ended or
/// canceled touch is reported for one frame, then gone. The mouse and the touches are separate; a
/// front end that plays with the mouse as a finger feeds both (see simulateMouseWithTouches).
class Input : public EngineSystem {
public:
    static constexpr int kMaxTouches = 10;
    static constexpr int kMouseButtons = 3;

    explicit Input(Engine& engine) : EngineSystem(engine) {}

    /// When false, a finger pressed while another is down is ignored.
    bool multiTouchEnabled = true;
    /// Read by the front end: whether the first touch is also reported as the left mouse button.
    bool simulateMouseWithTouches = true;

    int TouchCount() const { return static_cast<int>(touches_.size()); }
    /// The touch at `index`, or an empty canceled touch (fingerId -1) outside 0..TouchCount()-1.
    Touch GetTouch(int index) const;
    bool GetMouseButton(int button) const;
    /// The button went down (or up) this frame.
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 MousePosition() const { return mousePosition_; }
    /// Wheel movement this frame.
    Vector2 MouseScrollDelta() const { return scrollDelta_; }
    /// The key was pressed this frame.
    bool GetKeyDown(Key key) const;
    /// The key is held down.
    bool GetKey(Key key) const;

    // Feeding; positions that are not finite are ignored.
    void PressTouch(int fingerId, Vector2 position);
    void MoveTouch(int fingerId, Vector2 position);
    void ReleaseTouch(int fingerId, Vector2 position);
    /// The system took the finger away (focus lost, a gesture of the system).
    void CancelTouch(int fingerId);
    void SetMousePosition(Vector2 position);
    void SetMouseButton(int button, bool down);
    void SetMouse(Vector2 position, bool leftDown);
    void ScrollMouse(Vector2 delta);
    /// The key goes down; it stays held until ReleaseKey.
    void PressKey(Key key);
    void ReleaseKey(Key key);
    /// A press and release of the back key, as the device reports it.
    void PressBack() {
        PressKey(Key::Escape);
        ReleaseKey(Key::Escape);
    }

    void BeginFrame() override;

private:
    enum class EventKind {
        Press,
        Move,
        Release,
        Cancel,
        MousePosition,
        MouseButton,
        Scroll,
        KeyPress,
        KeyRelease
    };
    struct Event {
        EventKind kind = EventKind::Move;
        int id = 0;  // finger, button or key
        Vector2 position{0.0f};
        bool down = false;
    };
    struct TouchState {
        Touch touch;
        bool changedThisFrame = false;  // pressed or released this frame
    };

    void Queue(const Event& event);
    /// Applies one event; false when it must wait for the next frame.
    bool Apply(const Event& event);
    TouchState* FindTouch(int fingerId);
    static std::int64_t StreamOf(const Event& event);

    std::vector<TouchState> touches_;
    std::vector<Event> pending_;
    std::vector<std::int64_t> waiting_;  // streams with an event held back this frame
    Vector2 mousePosition_{0.0f};
    Vector2 scrollDelta_{0.0f};
    unsigned mouseHeld_ = 0;
    unsigned mousePressed_ = 0;
    unsigned mouseReleased_ = 0;
    unsigned keysPressed_ = 0;
    unsigned keysHeld_ = 0;
    unsigned keysChanged_ = 0;  // pressed or released this frame
};

}  // namespace nw
