/*
 * Advances a tween's clock and turns it into eased progress for a player. Step spends the delay,
 * starts the player once, finds the place within the current loop, applies it, then runs the
 * update and completion callbacks; Complete jumps straight to the end. Handles hold a weak pointer
 * and go through Live(), so a finished tween ignores them. The active flag is the shared stop
 * signal, tested again after outside code has run, since that code may clear it.
 */
#include "Tween.h"

#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "Debug.h"
#include "GameObject.h"

namespace nw {

float EvaluateEase(Ease ease, float t) {
    // Written as a negation so that NaN, which fails every comparison, lands here too.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float kPi = std::numbers::pi_v<float>;
    constexpr float kBack = 1.70158f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InExpo:
            // Near t = 0 this gives 2^-10, about 0.001; the checks at the top supply the exact
            // ends.
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InBack:
            // Dips below 0 first: t = 0.5 gives about 0.338 - 0.425 = -0.088.
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::OutBounce: {
            // Four parabolas that meet at 1: at t = 1 / 2.75, 7.5625 * t * t is 1. The later ones
            // dip to 0.75, 0.9375 and 0.984375.
            constexpr float n = 7.5625f;
            constexpr float d = 2.75f;
            if (t < 1.0f / d) return n * t * t;
            if (t < 2.0f / d) {
                const float u = t - 1.5f / d;
                return n * u * u + 0.75f;
            }
            if (t < 2.5f / d) {
                const float u = t - 2.25f / d;
                return n * u * u + 0.9375f;
            }
            const float u = t - 2.625f / d;
            return n * u * u + 0.984375f;
        }
    }
    return t;
}

namespace detail {

namespace {
// Frame times summed in floats rarely land exactly on a duration; this much short still counts as done.
constexpr double kEndTolerance = 1e-6;
}  // namespace

bool TweenState::LinksAlive() const {
    // A starter that was never set does not count as dead, so tweens begun outside a component's
    // hook can run.
    if (starter.WasAssigned() && !starter) return false;
    for (const auto& link : objectLinks) {
        if (!link) return false;
    }
    for (const auto& link : componentLinks) {
        if (!link) return false;
    }
    return true;
}

bool TweenState::EnsureStarted() {
    if (!started) {
        // Set before Start, so that a getter which comes back here cannot start the player twice.
        // The getter may also kill the tween, hence the result.
        started = true;
        if (player) player->Start();
    }
    return active;
}

namespace {
// An even number of Yoyo loops ends where it began: 2 loops end at 0, 3 end at 1.
float EndProgress(const TweenState& s) {
    return s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0 ? 0.0f : 1.0f;
}
}  // namespace

void TweenState::Step(double seconds) {
    if (!active) return;
    if (!LinksAlive()) {
        active = false;
        return;
    }
    if (!(seconds > 0.0)) seconds = 0.0;
    if (delayElapsed < delay) {
        delayElapsed += seconds;
        if (delayElapsed < delay) return;
        // Time beyond the delay goes to the tween: with a delay of 0.5, a step of 0.3 from 0.4
        // leaves 0.2 to play.
        seconds = delayElapsed - delay;
    }
    if (!EnsureStarted()) return;
    elapsed += seconds;

    const bool endless = loops < 0;
    bool finished = false;
    float linear = 1.0f;
    if (duration <= 0.0f) {
        finished = !endless;
        if (finished) linear = EndProgress(*this);
    } else if (!endless && elapsed >= static_cast<double>(loops) * duration - kEndTolerance) {
        finished = true;
        linear = EndProgress(*this);
    } else {
        // Duration 2 and elapsed 3.5 give 1.75 cycles: one whole loop and progress 0.75, which
        // Yoyo mirrors to 0.25 because the loop number is odd.
        const double cycles = elapsed / duration;
        const double whole = std::floor(cycles);
        linear = static_cast<float>(cycles - whole);
        if (loopType == LoopType::Yoyo && std::fmod(whole, 2.0) == 1.0) linear = 1.0f - linear;
    }

    if (player) player->Apply(EvaluateEase(ease, linear), linear, *this);
    if (onUpdate) {
        const auto callback = onUpdate;  // the callback may replace itself
        callback();
    }
    if (!active || !finished) return;
    // Cleared before the callback, so a Kill or Complete from inside it does nothing.
    active = false;
    if (auto callback = std::move(onComplete)) callback();
}

void TweenState::Complete() {
    if (!active) return;
    if (!LinksAlive()) {
        active = false;
        return;
    }
    if (!EnsureStarted()) return;
    // Endless loops have no last one, so they stop at the end of a forward pass.
    const float linear = loops < 0 ? 1.0f : EndProgress(*this);
    if (player) player->Apply(EvaluateEase(ease, linear), linear, *this);
    active = false;
    if (auto callback = std::move(onComplete)) callback();
}

}  // namespace detail

std::shared_ptr<detail::TweenState> TweenHandle::Live() const {
    auto state = state_.lock();
    return state && state->active ? state : nullptr;
}

bool TweenHandle::IsActive() const {
    auto state = Live();
    return state && state->LinksAlive();
}

void TweenHandle::Kill(bool complete) {
    auto state = Live();
    if (!state) return;
    if (complete) {
        state->Complete();
    } else {
        // The entry stays in the Tweens list until its next AfterUpdate erases it.
        state->active = false;
    }
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto state = Live()) state->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (auto state = Live()) state->onUpdate = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto state = Live()) state->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    auto state = Live();
    if (!state || state->started) return *this;
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        Debug::LogWarning(fmt::format("Tween delay {} is not a duration; using 0", seconds));
        seconds = 0.0f;
    }
    state->delay = seconds;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    auto state = Live();
    if (!state || state->started) return *this;
    state->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    state->loopType = type;
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaled) {
    if (auto state = Live()) state->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::SetLink(const Component& owner) {
    if (auto state = Live()) state->componentLinks.emplace_back(&owner);
    return *this;
}

TweenHandle& TweenHandle::SetLink(const GameObject& owner) {
    if (auto state = Live()) state->objectLinks.emplace_back(&owner);
    return *this;
}

TweenHandle& TweenHandle::Unlink() {
    // Drops only the starter; owners added with SetLink still stop the tween.
    if (auto state = Live()) state->starter.Reset();
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const void* target) {
    if (auto state = Live()) state->target = target;
    return *this;
}

TweenHandle& TweenHandle::SetLookAt(float lookAhead) {
    if (auto state = Live()) state->lookAhead = std::isfinite(lookAhead) ? lookAhead : -1.0f;
    return *this;
}

}  // namespace nw
