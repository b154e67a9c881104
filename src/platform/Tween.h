#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/EnumNames.h"
#include "platform/Ref.h"

namespace nw {

class GameObject;

/// How a tween's progress maps to its value.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InExpo,
    OutExpo,
    InBack,
    OutBack,
    OutBounce
};

template <>
struct EnumNames<Ease> {
    static constexpr std::array<std::string_view, 11> names{"Linear", "InSine",  "OutSine",  "InOutSine",
                                                            "InQuad", "OutQuad", "InExpo",   "OutExpo",
                                                            "InBack", "OutBack", "OutBounce"};
};

/// What a tween does after each loop: start over, or play back the other way.
enum class LoopType { Restart, Yoyo };

template <>
struct EnumNames<LoopType> {
    static constexpr std::array<std::string_view, 2> names{"Restart", "Yoyo"};
};

/// The eased value at progress t: exactly 0 at t <= 0 and exactly 1 at t >= 1; the Back eases overshoot in
/// between. NaN progress counts as 0.
float EvaluateEase(Ease ease, float t);

namespace detail {

struct TweenState;

/// The changing part of one tween: reads its start at the first step and writes values.
class TweenPlayer {
public:
    virtual ~TweenPlayer() = default;
    virtual void Start() {}
    /// `eased` is the eased progress, `linear` the progress before easing.
    virtual void Apply(float eased, float linear, const TweenState& state) = 0;
};

/// A tween held by the Tweens system; handles see it weakly.
struct TweenState {
    std::unique_ptr<TweenPlayer> player;  // none for a pure wait
    const void* target = nullptr;
    Ref<const Component> starter;  // the component whose hook started it, unless unlinked
    std::vector<Ref<const GameObject>> objectLinks;
    std::vector<Ref<const Component>> componentLinks;
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;  // below 0: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    float lookAhead = -1.0f;  // paths only: below 0 keeps the rotation
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    double delayElapsed = 0.0;
    double elapsed = 0.0;
    bool started = false;
    bool active = true;

    bool LinksAlive() const;
    /// Starts the player if it has not started yet; false when the tween was stopped meanwhile.
    bool EnsureStarted();
    /// Advances by `seconds`: applies, reports the update, and completes at the end.
    void Step(double seconds);
    /// Jumps to the end as if every loop had played, then reports completion.
    void Complete();
};

}  // namespace detail

/// A handle to a running tween. It goes inactive once the tween completed, was killed or its target's
/// owner was destroyed; calls on an inactive handle do nothing. Setters chain; SetDelay and SetLoops
/// count only before the tween starts (when its delay is over), the others at any time.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<detail::TweenState> state) : state_(std::move(state)) {}

    bool IsActive() const;
    /// Stops the tween; with `complete`, it first jumps to its end value and runs OnComplete.
    void Kill(bool complete = false);

    TweenHandle& OnComplete(std::function<void()> callback);
    /// Runs after every step that changed the value.
    TweenHandle& OnUpdate(std::function<void()> callback);
    TweenHandle& SetEase(Ease ease);
    /// Seconds to wait before starting; NaN, infinite or negative counts as 0 (with a log line).
    TweenHandle& SetDelay(float seconds);
    /// Plays `loops` times (-1 or any negative: forever; 0 counts as 1). Yoyo loops alternate
    /// direction, so 2 Yoyo loops go out and back.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// True: runs on unscaled time (also while the time scale is 0).
    TweenHandle& SetUpdate(bool unscaled);
    /// The tween also stops silently when `owner` is destroyed.
    TweenHandle& SetLink(const Component& owner);
    TweenHandle& SetLink(const GameObject& owner);
    /// Lets the tween outlive the component that started it (see Tweens). A deliberate exception: say
    /// why where it is used.
    TweenHandle& Unlink();
    /// The identity Tweens::KillTweensOf and IsTweening look for.
    TweenHandle& SetTarget(const void* target);
    /// Path tweens: face the point `lookAhead` (a fraction of the path) ahead; others ignore it.
    TweenHandle& SetLookAt(float lookAhead);

private:
    std::shared_ptr<detail::TweenState> Live() const;

    std::weak_ptr<detail::TweenState> state_;
};

}  // namespace nw
