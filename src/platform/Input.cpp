/*
 * Turns input fed at any time into a steady per-frame state. The feeding methods only append to
 * pending_. BeginFrame clears the last frame's edges and deltas, then replays the queue through
 * Apply, which either consumes an event or refuses it until the next frame. A refused event also
 * holds back later events of its stream, as StreamOf defines it, while other streams go on. The
 * getters read only the state that the replay left.
 */
#include "Input.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nw {

namespace {

// Enough for any burst a front end feeds between two frames; beyond it events are dropped rather
// than letting a stalled game grow without bound.
constexpr std::size_t kMaxPending = 1024;

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// One bit per button or key: index 2 gives 4. Outside 0..31 the result is 0, so the getters answer
// false and the shift stays defined.
unsigned Bit(int index) {
    return index >= 0 && index < 32 ? 1u << static_cast<unsigned>(index) : 0u;
}

}  // namespace

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) return Touch{};
    return touches_[static_cast<std::size_t>(index)].touch;
}

bool Input::GetMouseButton(int button) const {
    return (mouseHeld_ & Bit(button)) != 0;
}
bool Input::GetMouseButtonDown(int button) const {
    return (mousePressed_ & Bit(button)) != 0;
}
bool Input::GetMouseButtonUp(int button) const {
    return (mouseReleased_ & Bit(button)) != 0;
}
bool Input::GetKeyDown(Key key) const {
    return (keysPressed_ & Bit(static_cast<int>(key))) != 0;
}
bool Input::GetKey(Key key) const {
    return (keysHeld_ & Bit(static_cast<int>(key))) != 0;
}

// Only the newest queued event is merged, so order between fingers is kept: two moves of finger 1
// in a row become one, but a move of finger 2 between them keeps all three. Merging comes before
// the size check, so it still works when the queue is full.
void Input::Queue(const Event& event) {
    // A run of moves of one finger only needs its last position.
    if (event.kind == EventKind::Move && !pending_.empty() && pending_.back().kind == EventKind::Move &&
        pending_.back().id == event.id) {
        pending_.back().position = event.position;
        return;
    }
    if (pending_.size() < kMaxPending) pending_.push_back(event);
}

void Input::PressTouch(int fingerId, Vector2 position) {
    if (Finite(position)) Queue({EventKind::Press, fingerId, position, true});
}
void Input::MoveTouch(int fingerId, Vector2 position) {
    if (Finite(position)) Queue({EventKind::Move, fingerId, position, false});
}
void Input::ReleaseTouch(int fingerId, Vector2 position) {
    // A release must not be lost: at an unusable position it happens where the finger last was.
    Queue({Finite(position) ? EventKind::Release : EventKind::Cancel, fingerId, position, false});
}
void Input::CancelTouch(int fingerId) {
    Queue({EventKind::Cancel, fingerId, Vector2(0.0f), false});
}
void Input::SetMousePosition(Vector2 position) {
    if (Finite(position)) Queue({EventKind::MousePosition, 0, position, false});
}
void Input::SetMouseButton(int button, bool down) {
    if (button >= 0 && button < kMouseButtons) Queue({EventKind::MouseButton, button, Vector2(0.0f), down});
}
void Input::SetMouse(Vector2 position, bool leftDown) {
    // Queued before the button, so a press takes effect with the pointer already in place.
    SetMousePosition(position);
    SetMouseButton(0, leftDown);
}
void Input::ScrollMouse(Vector2 delta) {
    if (Finite(delta)) Queue({EventKind::Scroll, 0, delta, false});
}
void Input::PressKey(Key key) {
    Queue({EventKind::KeyPress, static_cast<int>(key), Vector2(0.0f), true});
}
void Input::ReleaseKey(Key key) {
    Queue({EventKind::KeyRelease, static_cast<int>(key), Vector2(0.0f), false});
}

// The pointer goes into touches_, so it is valid only until a touch is added or removed.
Input::TouchState* Input::FindTouch(int fingerId) {
    for (TouchState& state : touches_) {
        if (state.touch.fingerId == fingerId) return &state;
    }
    return nullptr;
}

// Finger ids are ints, far above the lowest 64-bit values used for the mouse and keys, so streams
// cannot collide. Key::Left, with value 1, gets the minimum plus 2.
std::int64_t Input::StreamOf(const Event& event) {
    // Each finger and each key is a stream of its own; the mouse is one stream.
    switch (event.kind) {
        case EventKind::Press:
        case EventKind::Move:
        case EventKind::Release:
        case EventKind::Cancel:
            return event.id;
        case EventKind::MousePosition:
        case EventKind::MouseButton:
        case EventKind::Scroll:
            return std::numeric_limits<std::int64_t>::min();
        case EventKind::KeyPress:
        case EventKind::KeyRelease:
            return std::numeric_limits<std::int64_t>::min() + 1 + event.id;
    }
    return 0;
}

// True means the event is used up, even if it was ignored. False must leave the state untouched,
// because the same event is applied again next frame.
bool Input::Apply(const Event& event) {
    TouchState* state = nullptr;
    switch (event.kind) {
        case EventKind::Press:
            state = FindTouch(event.id);
            if (state != nullptr) {
                // Also covers a finger released this frame: it stays listed as Ended, so its new
                // press waits until BeginFrame has removed it.
                if (state->changedThisFrame) return false;
                // A second press of a finger that is down is only a move.
                return Apply({EventKind::Move, event.id, event.position, false});
            }
            // The press is consumed without a touch, so later moves and releases of that finger
            // find no state and are dropped too. Touches that ended this frame still count towards
            // the limit.
            if (TouchCount() >= kMaxTouches || (!multiTouchEnabled && TouchCount() > 0)) return true;
            touches_.push_back({Touch{event.id, event.position, Vector2(0.0f), TouchPhase::Began}, true});
            return true;
        case EventKind::Move:
            state = FindTouch(event.id);
            if (state == nullptr) return true;
            if (state->changedThisFrame) return false;  // the press position holds for its frame
            // Adds up, since several moves can land in one frame: from x 10 to 14 and then 12
            // gives 4 - 2 = 2. A finger that comes back exactly to its start reads as Stationary.
            state->touch.deltaPosition += event.position - state->touch.position;
            state->touch.position = event.position;
            state->touch.phase =
                state->touch.deltaPosition == Vector2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
            return true;
        case EventKind::Release:
        case EventKind::Cancel:
            state = FindTouch(event.id);
            if (state == nullptr) return true;
            // A press and release queued together show as Began in one frame and Ended in the
            // next, and the touch is gone in the third.
            if (state->changedThisFrame) return false;
            // A cancel keeps the last known position; the one in the event may not be finite.
            if (event.kind == EventKind::Release) {
                state->touch.deltaPosition += event.position - state->touch.position;
                state->touch.position = event.position;
            }
            state->touch.phase = event.kind == EventKind::Release ? TouchPhase::Ended : TouchPhase::Canceled;
            state->changedThisFrame = true;
            return true;
        case EventKind::MousePosition:
            mousePosition_ = event.position;
            return true;
        case EventKind::MouseButton: {
            const unsigned bit = Bit(event.id);
            // A second change of a button waits, so a quick click is seen as down in one frame and
            // up in the next. Later mouse moves and scrolls wait behind it, as the mouse is one
            // stream.
            if (((mousePressed_ | mouseReleased_) & bit) != 0) return false;
            // Repeating the state the button already has is consumed without reporting a press or
            // release.
            if (((mouseHeld_ & bit) != 0) == event.down) return true;
            if (event.down) {
                mouseHeld_ |= bit;
                mousePressed_ |= bit;
            } else {
                mouseHeld_ &= ~bit;
                mouseReleased_ |= bit;
            }
            return true;
        }
        case EventKind::Scroll:
            // Wheel events of one frame add up.
            scrollDelta_ += event.position;
            return true;
        case EventKind::KeyPress:
        case EventKind::KeyRelease: {
            const unsigned bit = Bit(event.id);
            if ((keysChanged_ & bit) != 0) return false;
            if (event.kind == EventKind::KeyPress) {
                // A press of a held key still counts: a back key may report presses only.
                keysHeld_ |= bit;
                keysPressed_ |= bit;
            } else {
                // A release of a key that is not held does not mark the key as changed, so a press
                // right after it can still land in this frame.
                if ((keysHeld_ & bit) == 0) return true;
                keysHeld_ &= ~bit;
            }
            keysChanged_ |= bit;
            return true;
        }
    }
    return true;
}

void Input::BeginFrame() {
    // Ended and canceled touches have had their one frame. They must go before the replay, or a
    // waiting press of the same finger would be refused again.
    std::erase_if(touches_, [](const TouchState& state) {
        return state.touch.phase == TouchPhase::Ended || state.touch.phase == TouchPhase::Canceled;
    });
    // A finger without events this frame stays Stationary with no movement. Clearing
    // changedThisFrame lets its held-back events through.
    for (TouchState& state : touches_) {
        state.touch.phase = TouchPhase::Stationary;
        state.touch.deltaPosition = Vector2(0.0f);
        state.changedThisFrame = false;
    }
    mousePressed_ = 0;
    mouseReleased_ = 0;
    keysPressed_ = 0;
    keysChanged_ = 0;
    scrollDelta_ = Vector2(0.0f);

    // Events that must wait keep their order, and so does everything after them in their stream.
    waiting_.clear();
    std::size_t kept = 0;
    // Held-back events are packed to the front in place; `kept` never passes `i`, so no unread
    // event is overwritten. With press 1, release 1, press 2 queued, both presses apply and only
    // release 1 remains.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const Event event = pending_[i];
        const std::int64_t stream = StreamOf(event);
        const bool streamWaits = std::find(waiting_.begin(), waiting_.end(), stream) != waiting_.end();
        if (streamWaits || !Apply(event)) {
            if (!streamWaits) waiting_.push_back(stream);
            pending_[kept++] = event;
        }
    }
    pending_.resize(kept);
}

}  // namespace nw
