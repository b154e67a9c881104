/*
 * Plays a state machine of animation clips: it holds parameter values, moves the current state's
 * clip time forward and sends clip events to the object's components. Update passes the frame time
 * to Advance, which repeats a cycle of raising start events, taking a ready transition and playing
 * up to the next exit point or the end of the step. Setters store values and leave transitions to
 * Advance. State entries move serial_ on and value changes move valuesVersion_ on; Advance uses
 * the two to notice interruptions by event handlers and to skip condition checks whose outcome is
 * known.
 */
#include "Animator.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "Debug.h"
#include "Engine.h"
#include "GameObject.h"

namespace nw {

namespace {

// Infinity is larger than any real crossing time, so a plain "at < exitAt" both finds the earliest
// exit and passes over transitions that have none.
constexpr double kNever = std::numeric_limits<double>::infinity();

// Brings a declared default into the form its type is stored in: an Int default of 2.6 becomes 3,
// and a Bool or Trigger default of 0.3 becomes 1.
float InitialNumber(const AnimatorParameter& p) {
    switch (p.type) {
        case AnimatorParameterType::Int:
            return std::round(p.defaultValue);
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
            return p.defaultValue != 0.0f ? 1.0f : 0.0f;
        case AnimatorParameterType::Float:
            break;
    }
    return p.defaultValue;
}

}  // namespace

void Animator::VisitFields(FieldVisitor& v) {
    v("runtimeAnimatorController", runtimeAnimatorController);
    v("speed", speed);
    v("updateMode", updateMode);
}

// Starts over in the controller's default state. Parameter values stored earlier survive when
// their type matches the declaration, so values set before a controller is bound still count.
// Without a controller it ends with state -1, which CurrentState reports as null.
void Animator::Rebind() {
    bound_ = runtimeAnimatorController;
    state_ = -1;
    clipSeconds_ = 0.0;
    startPending_ = false;
    ++serial_;
    if (!bound_) return;
    if (!bound_->IsPrepared()) bound_->Prepare();
    for (const AnimatorParameter& p : bound_->parameters) {
        Value* existing = Find(p.name);
        if (existing == nullptr) {
            Add(p.name, Value{p.type, InitialNumber(p)});
        } else if (existing->type != p.type) {
            Debug::LogWarning(
                fmt::format("Animator on '{}': parameter '{}' was set as another type than "
                            "controller '{}' declares; it takes the declared one",
                            GetGameObject().name, p.name, bound_->name));
            *existing = Value{p.type, InitialNumber(p)};
        }
    }
    // Slots point at stored values, so this has to follow the loop that adds the declared
    // parameters.
    ResolveParameters();
    Enter(bound_->DefaultStateIndex(), 0.0);
}

// Maps each controller parameter index to the place of its stored value, so that conditions need
// no name search. A parameter that is not stored keeps -1 and is looked up by name instead.
void Animator::ResolveParameters() {
    slotsGeneration_ = bound_->Generation();
    ++valuesVersion_;
    parameterSlots_.assign(bound_->parameters.size(), -1);
    for (std::size_t i = 0; i < bound_->parameters.size(); ++i) {
        const std::string_view name = bound_->parameters[i].name;
        for (std::size_t k = 0; k < inlineCount_; ++k) {
            const InlineParameter& p = inlineParameters_[k];
            if (std::string_view(p.name, p.nameLength) == name) {
                parameterSlots_[i] = static_cast<int>(k);
                break;
            }
        }
        if (parameterSlots_[i] >= 0) continue;
        for (std::size_t k = 0; k < moreParameters_.size(); ++k) {
            if (moreParameters_[k].first == name) {
                // Overflow slots start at kInlineParameters even while the inline array has room,
                // so later additions to that array do not shift them. The third overflow entry is
                // slot kInlineParameters + 2.
                parameterSlots_[i] = static_cast<int>(kInlineParameters + k);
                break;
            }
        }
    }
}

Animator::Value* Animator::Find(int parameter, std::string_view name) {
    if (parameter >= 0 && static_cast<std::size_t>(parameter) < parameterSlots_.size()) {
        const int slot = parameterSlots_[static_cast<std::size_t>(parameter)];
        if (slot >= 0 && static_cast<std::size_t>(slot) < kInlineParameters)
            return &inlineParameters_[static_cast<std::size_t>(slot)].value;
        if (slot >= 0) return &moreParameters_[static_cast<std::size_t>(slot) - kInlineParameters].second;
    }
    // An index out of range or without a slot falls back to the search by name.
    return Find(name);
}

Animator::Value Animator::Read(int parameter, std::string_view name) const {
    if (parameter >= 0 && static_cast<std::size_t>(parameter) < parameterSlots_.size()) {
        const int slot = parameterSlots_[static_cast<std::size_t>(parameter)];
        if (slot >= 0 && static_cast<std::size_t>(slot) < kInlineParameters)
            return inlineParameters_[static_cast<std::size_t>(slot)].value;
        if (slot >= 0) return moreParameters_[static_cast<std::size_t>(slot) - kInlineParameters].second;
    }
    return Read(name);
}

Animator::Value* Animator::Find(std::string_view name) {
    return const_cast<Value*>(std::as_const(*this).Find(name));
}

const Animator::Value* Animator::Find(std::string_view name) const {
    // Names are never stored twice, so the first match is the only one.
    if (lastFound_ < inlineCount_) {
        const InlineParameter& p = inlineParameters_[lastFound_];
        if (std::string_view(p.name, p.nameLength) == name) return &p.value;
    }
    for (std::uint32_t i = 0; i < inlineCount_; ++i) {
        const InlineParameter& p = inlineParameters_[i];
        if (std::string_view(p.name, p.nameLength) == name) {
            // The hit is a hint for the next call, which helps when one name is set again and
            // again. The name is compared before the hint is used, so an outdated one costs just
            // the scan.
            lastFound_ = i;
            return &p.value;
        }
    }
    for (const auto& [key, value] : moreParameters_) {
        if (key == name) return &value;
    }
    return nullptr;
}

// Appends without looking for a duplicate; callers must have failed to find the name first. Names
// longer than kInlineNameLength go to the overflow list even when an inline place is free.
void Animator::Add(std::string_view name, Value value) {
    // The new value may replace a controller default that conditions were reading, so an earlier
    // finding that none hold no longer counts.
    ++valuesVersion_;
    if (inlineCount_ < kInlineParameters && name.size() <= kInlineNameLength) {
        InlineParameter& p = inlineParameters_[inlineCount_++];
        p.value = value;
        // The inline copy has no terminator, so its length has to be stored with it.
        p.nameLength = static_cast<std::uint8_t>(name.size());
        name.copy(p.name, name.size());
        return;
    }
    moreParameters_.emplace_back(std::string(name), value);
}

// Looks at the stored values first, then at the controller's declared default, and ends with a
// default-constructed Value. A getter therefore sees declared defaults even before the controller
// is bound.
Animator::Value Animator::Read(std::string_view name) const {
    if (const Value* v = Find(name)) return *v;
    if (runtimeAnimatorController) {
        if (const AnimatorParameter* p = runtimeAnimatorController->FindParameter(name))
            return Value{p->type, InitialNumber(*p)};
    }
    return Value{};
}

// All setters end here. An undeclared name is stored anyway, with a warning if a controller is
// bound. A value of another type is left unchanged and reported once per parameter. Since NaN
// differs from itself, writing it counts as a change each time.
void Animator::Write(std::string_view name, AnimatorParameterType type, float number) {
    Bind();
    Value* v = Find(name);
    if (v == nullptr) {
        if (bound_) {
            Debug::LogWarning(
                fmt::format("Animator on '{}': parameter '{}' is not declared by controller '{}'",
                            GetGameObject().name, name, bound_->name));
        }
        Add(name, Value{type, number});
        return;
    }
    if (v->type != type) {
        if (!v->warnedType) {
            v->warnedType = true;
            Debug::LogWarning(fmt::format("Animator on '{}': parameter '{}' is a {}, not a {}; not set",
                                          GetGameObject().name, name, EnumName(v->type), EnumName(type)));
        }
        return;
    }
    // The speed is set every step to what it was: only a change can make a transition ready.
    if (!(v->number == number)) ++valuesVersion_;
    v->number = number;
}

void Animator::SetTrigger(std::string_view name) {
    Write(name, AnimatorParameterType::Trigger, 1.0f);
}

void Animator::ResetTrigger(std::string_view name) {
    Write(name, AnimatorParameterType::Trigger, 0.0f);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Value v = Read(name);
    return v.type == AnimatorParameterType::Trigger && v.number != 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    Write(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}

bool Animator::GetBool(std::string_view name) const {
    return Read(name).number != 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    // Numbers are stored as float, which is exact for integers up to 16777216; 16777217 is stored
    // as 16777216.
    Write(name, AnimatorParameterType::Int, static_cast<float>(value));
}

int Animator::GetInteger(std::string_view name) const {
    const float number = Read(name).number;
    if (!std::isfinite(number)) return 0;
    // The upper limit is the largest float below 2^31. Clamping to 2147483647 would round up to
    // 2^31 as a float and overflow the cast.
    return static_cast<int>(std::clamp(std::round(number), -2147483648.0f, 2147483520.0f));
}

void Animator::SetFloat(std::string_view name, float value) {
    Write(name, AnimatorParameterType::Float, value);
}

float Animator::GetFloat(std::string_view name) const {
    return Read(name).number;
}

bool Animator::HasParameter(std::string_view name) const {
    return Find(name) != nullptr ||
           (runtimeAnimatorController && runtimeAnimatorController->FindParameter(name) != nullptr);
}

const AnimatorState* Animator::CurrentState() const {
    if (!bound_ || state_ < 0 || static_cast<std::size_t>(state_) >= bound_->states.size()) return nullptr;
    return &bound_->states[static_cast<std::size_t>(state_)];
}

std::string_view Animator::CurrentStateName() {
    Bind();
    const AnimatorState* s = CurrentState();
    return s != nullptr ? std::string_view(s->name) : std::string_view();
}

bool Animator::IsInState(std::string_view stateName) {
    // Without a state the name is empty, so the second test keeps an empty stateName from
    // matching. CurrentStateName comes first because it binds the controller.
    return CurrentStateName() == stateName && CurrentState() != nullptr;
}

// The clip time is neither wrapped nor clamped: 5 seconds into a 2 second clip gives 2.5, looping
// or not. A clip without length counts as finished and gives 1.
float Animator::NormalizedTime() {
    Bind();
    const AnimatorState* s = CurrentState();
    if (s == nullptr) return 0.0f;
    if (s->clip.length <= 0.0f) return 1.0f;
    return static_cast<float>(clipSeconds_ / s->clip.length);
}

// Enters the state even if it is already the current one. A normalizedTime of 0.5 in a 2 second
// clip starts at 1 second; negative, NaN and infinite values start at 0. An unknown name leaves
// the current state playing.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    Bind();
    const int state = bound_ ? bound_->FindState(stateName) : -1;
    if (state < 0) {
        Debug::LogWarning(
            fmt::format("Animator on '{}': no state '{}' to play", GetGameObject().name, stateName));
        return;
    }
    const float length = bound_->states[static_cast<std::size_t>(state)].clip.length;
    const double start =
        std::isfinite(normalizedTime) && normalizedTime > 0.0f ? normalizedTime * length : 0.0;
    Enter(state, start);
}

void Animator::Enter(int state, double clipSeconds) {
    state_ = state;
    clipSeconds_ = clipSeconds;
    // RaiseEvents leaves out its starting point, so events at time 0 need this separate mark. A
    // start further into the clip raises none of them.
    startPending_ = clipSeconds == 0.0;
    ++serial_;
}

void Animator::WarnOnce(bool& warned, const std::string& message) {
    if (warned) return;
    warned = true;
    Debug::LogWarning(fmt::format("Animator on '{}': {}", GetGameObject().name, message));
}

// Clip seconds per scaled second: the state's speed times its speed parameter, so speed 2 with
// parameter 0.5 gives 1. A parameter that is not found counts as 1. A negative or non-finite
// product gives 0, because the event and exit searches work forwards only.
double Animator::StateRate() {
    const AnimatorState* s = CurrentState();
    if (s == nullptr) return 0.0;
    double multiplier = 1.0;
    const int speedParameter = bound_->SpeedParameter(state_);
    if (speedParameter >= 0 && static_cast<std::size_t>(speedParameter) < parameterSlots_.size() &&
        parameterSlots_[static_cast<std::size_t>(speedParameter)] >= 0) {
        multiplier = Read(speedParameter, s->speedParameter).number;
    } else if (!s->speedParameter.empty() && HasParameter(s->speedParameter)) {
        multiplier = Read(s->speedParameter).number;
    }
    const double rate = static_cast<double>(s->speed) * multiplier;
    if (std::isfinite(rate) && rate >= 0.0) return rate;
    WarnOnce(warnedSpeed_, fmt::format("state '{}' plays at speed {}; it holds still", s->name, rate));
    return 0.0;
}

// Every condition must hold, and a transition without conditions holds at once. For an Int
// parameter the threshold is rounded like the value, so Equals 2.6 matches 3.
bool Animator::ConditionsHold(std::size_t transition) const {
    const std::vector<AnimatorCondition>& conditions = bound_->transitions[transition].conditions;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const AnimatorCondition& c = conditions[i];
        const Value v = Read(bound_->ConditionParameter(transition, i), c.parameter);
        const float threshold = v.type == AnimatorParameterType::Int ? std::round(c.threshold) : c.threshold;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::IsTrue:
                holds = v.number != 0.0f;
                break;
            case AnimatorConditionMode::IsFalse:
                holds = v.number == 0.0f;
                break;
            case AnimatorConditionMode::Greater:
                holds = v.number > threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = v.number < threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = v.number == threshold;
                break;
            case AnimatorConditionMode::NotEquals:
                holds = v.number != threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Tells whether the exit point already lies behind the clip time. An exitTime of 1 or more on a
// looping clip counts whole cycles since entry: 2.5 on a 2 second clip is reached at 5 seconds.
bool Animator::ExitReached(const AnimatorTransition& transition) const {
    const AnimatorState* s = CurrentState();
    if (s == nullptr) return false;
    const double length = s->clip.length;
    if (length <= 0.0) return true;
    // A looping clip leaves at a point inside a cycle only when it passes that point.
    if (s->clip.loop && transition.exitTime < 1.0f) return false;
    return clipSeconds_ >= transition.exitTime * length;
}

// Finds the first exit point after `from` and no later than `to`. For a 2 second loop with
// exitTime 0.75, the points are 1.5, 3.5, 5.5 and so on; from 1.5 the next is 3.5, as the start
// itself does not count.
double Animator::NextExitCrossing(const AnimatorTransition& transition, double from, double to) const {
    const AnimatorState* s = CurrentState();
    if (s == nullptr || s->clip.length <= 0.0f) return kNever;
    const double length = s->clip.length;
    const double exit = transition.exitTime;
    if (s->clip.loop && exit < 1.0) {
        double cycle = std::max(0.0, std::floor(from / length - exit) + 1.0);
        // Rounding in the division can put the cycle one too low or one too high; this line and
        // the next correct it against the actual times.
        if ((exit + cycle) * length <= from) cycle += 1.0;
        if (cycle >= 1.0 && (exit + cycle - 1.0) * length > from) cycle -= 1.0;
        const double at = (exit + cycle) * length;
        return at <= to ? at : kNever;
    }
    const double at = exit * length;
    return from < at && at <= to ? at : kNever;
}

// Any-state routes are tried before the state's own, and the first ready one wins, so the order of
// the lists is the priority. A negative route.from marks an any-state route.
std::optional<AnimatorController::Route> Animator::ReadyTransition(bool& noneHold) const {
    noneHold = true;
    for (const auto* routes : {&bound_->AnyRoutes(), &bound_->RoutesFrom(state_)}) {
        for (const AnimatorController::Route& route : *routes) {
            const AnimatorTransition& t = bound_->transitions[route.transition];
            if (route.from < 0 && route.to == state_ && !t.canTransitionToSelf) continue;
            if (!ConditionsHold(route.transition)) continue;
            // Cleared before the exit time is checked: a transition that waits only for its exit
            // becomes ready through time alone, so Advance must not treat the state as quiet.
            noneHold = false;
            if (t.hasExitTime && !ExitReached(t)) continue;
            return route;
        }
    }
    return std::nullopt;
}

void Animator::Take(const AnimatorController::Route& route) {
    const AnimatorTransition& t = bound_->transitions[route.transition];
    for (std::size_t i = 0; i < t.conditions.size(); ++i) {
        Value* v = Find(bound_->ConditionParameter(route.transition, i), t.conditions[i].parameter);
        // Taking the transition uses up its triggers; left set, they could fire another one from
        // the new state. Triggers that this transition does not name stay set.
        if (v != nullptr && v->type == AnimatorParameterType::Trigger) v->number = 0.0f;
    }
    ++valuesVersion_;
    Enter(route.to, 0.0);
}

// False once a handler has entered a state (even the same one again), swapped the controller or
// made the animator inactive. The caller must then stop using its state and times.
bool Animator::StillPlaying(std::uint64_t serial) const {
    return serial == serial_ && bound_ == runtimeAnimatorController && IsActiveAndEnabled();
}

bool Animator::Deliver(std::string functionName, KeepAlive& keep) {
    // The first event takes shared ownership of the animator and its controller. Advance owns
    // `keep`, so both outlast a handler that destroys or replaces them; updates without events
    // skip the cost.
    if (!keep.taken) {
        keep.taken = true;
        keep.self = weak_from_this().lock();
        keep.controller = bound_;
    }
    const std::uint64_t serial = serial_;
    // A handler may add, remove or destroy components (or this object) while the event goes round.
    const std::vector<std::shared_ptr<Component>> components = GetGameObject().Components();
    for (const auto& component : components) {
        // An earlier handler in this same round may have destroyed it. The round itself goes on
        // after a state change; only the events that follow are dropped.
        if (component->IsDestroyed()) continue;
        Engine::HookScope scope(GetEngine(), component.get());
        component->OnAnimationEvent(functionName);
    }
    return StillPlaying(serial);
}

bool Animator::RaiseStartEvents(KeepAlive& keep) {
    if (!startPending_) return true;
    // Cleared before delivery, because a handler that calls Play may set it again for the state it
    // enters. Clearing it afterwards would lose that state's start events.
    startPending_ = false;
    const AnimatorState* s = CurrentState();
    if (s == nullptr) return true;
    for (const AnimationEvent& e : s->clip.events) {
        // Stopping here relies on the events being in time order.
        if (e.time > 0.0f) break;
        if (!Deliver(e.functionName, keep)) return false;
    }
    return true;
}

// Raises the events after `from` up to and including `to`, so consecutive steps neither repeat nor
// miss one at their shared border. In a 2 second loop going from 3.5 to 6.2, an event at 0.5 is
// raised once, at 4.5. Returns false when a handler has interrupted playback.
bool Animator::RaiseEvents(double from, double to, KeepAlive& keep) {
    const AnimatorState* s = CurrentState();
    if (s == nullptr || !(to > from) || s->clip.events.empty() || s->clip.length <= 0.0f) return true;
    const AnimationClip& clip = s->clip;
    const double length = clip.length;
    // Events at a cycle's end belong to the previous cycle, hence the one extra cycle at the front.
    double first = 0.0;
    double last = 0.0;
    if (clip.loop) {
        first = std::max(0.0, std::floor(from / length) - 1.0);
        last = std::floor(to / length);
        if (last - first + 1.0 > kMaximumCyclesPerUpdate) {
            WarnOnce(
                warnedCycles_,
                fmt::format("clip '{}' loops more than {} times in one update; the extra cycles raise no "
                            "events",
                            clip.name, kMaximumCyclesPerUpdate));
            // Only the events are cut off; Advance still moves the clip time the whole way to
            // `to`.
            last = first + kMaximumCyclesPerUpdate - 1.0;
        }
    }
    for (double cycle = first; cycle <= last; cycle += 1.0) {
        for (const AnimationEvent& e : clip.events) {
            const double at = cycle * length + e.time;
            if (at <= from || at > to) continue;
            // Handlers that ask for NormalizedTime see the moment of the event, and one that
            // disables the animator leaves the clip paused there.
            clipSeconds_ = at;
            if (!Deliver(e.functionName, keep)) return false;
        }
    }
    return true;
}

void Animator::Update() {
    const FrameTime& time = GetEngine().Time();
    Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
}

// Spends the step piece by piece, so several transitions can happen in one update, each at its own
// point in time. Invalid or negative seconds count as 0, which still raises pending start events
// and takes ready transitions.
void Animator::Advance(float seconds) {
    Bind();
    if (CurrentState() == nullptr || !IsActiveAndEnabled()) return;
    // A changed generation number means the parameter slots belong to an earlier preparation of
    // the controller, so they are matched again before conditions read them.
    if (slotsGeneration_ != bound_->Generation()) ResolveParameters();
    KeepAlive keep;

    double scale = speed;
    if (!std::isfinite(scale) || scale < 0.0) {
        WarnOnce(warnedSpeed_, fmt::format("speed {} cannot play; it holds still", speed));
        scale = 0.0;
    }
    double remaining = std::isfinite(seconds) && seconds > 0.0f ? seconds * scale : 0.0;

    int transitions = 0;
    while (true) {
        if (!RaiseStartEvents(keep)) return;
        // The limit ends chains such as two states whose transitions to each other always hold.
        // Once it is reached, the current state plays out the remaining time without looking for
        // exits.
        const bool mayTransition = transitions < kMaximumTransitionsPerUpdate;
        // Most updates find the state and the parameters as the last one left them, when no
        // transition's conditions held: none hold now, and no exit can be crossed either.
        bool quiet = quietSerial_ == serial_ && quietValues_ == valuesVersion_;
        if (!quiet) {
            bool noneHold = false;
            if (const auto ready = ReadyTransition(noneHold)) {
                if (mayTransition) {
                    Take(*ready);
                    ++transitions;
                    // No time has passed, so the new state gets its start events and its own ready
                    // transitions before the clock moves.
                    continue;
                }
                WarnOnce(warnedTransitions_,
                         fmt::format("more than {} transitions in one update; the rest wait",
                                     kMaximumTransitionsPerUpdate));
            }
            if (noneHold) {
                quiet = true;
                quietSerial_ = serial_;
                quietValues_ = valuesVersion_;
            }
        }

        const double rate = StateRate();
        const double from = clipSeconds_;
        const double to = from + remaining * rate;
        double exitAt = kNever;
        AnimatorController::Route exitRoute;
        if (mayTransition && to > from && !quiet) {
            for (const auto* routes : {&bound_->AnyRoutes(), &bound_->RoutesFrom(state_)}) {
                for (const AnimatorController::Route& route : *routes) {
                    const AnimatorTransition& t = bound_->transitions[route.transition];
                    if (!t.hasExitTime || (route.from < 0 && route.to == state_ && !t.canTransitionToSelf))
                        continue;
                    if (!ConditionsHold(route.transition)) continue;
                    const double at = NextExitCrossing(t, from, to);
                    // The earliest crossing wins. On a tie the strict comparison keeps the route
                    // found first, which puts any-state routes ahead.
                    if (at < exitAt) {
                        exitAt = at;
                        exitRoute = route;
                    }
                }
            }
        }
        if (exitAt == kNever) {
            // On an interruption clipSeconds_ is left alone, since it may already hold the time of
            // a state the handler entered.
            if (!RaiseEvents(from, to, keep)) return;
            clipSeconds_ = to;
            return;
        }
        if (!RaiseEvents(from, exitAt, keep)) return;
        // Clip seconds are turned back into step time: at rate 2, an exit 0.4 clip seconds ahead
        // uses up 0.2. The rate is above 0 here, because an exit is searched for only when `to`
        // lies after `from`.
        remaining = std::max(0.0, remaining - (exitAt - from) / rate);
        Take(exitRoute);
        ++transitions;
    }
}

}  // namespace nw
