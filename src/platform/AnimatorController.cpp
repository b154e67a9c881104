/*
 * Turns a controller's loaded data into a form animators can run by index. Prepare is the entry
 * point: it filters parameters first, then states and their clips, then builds routes from the
 * transitions, because each step looks names up in the lists the earlier ones have finished.
 * Faulty data is repaired or dropped with a log line rather than failing the load. The lookup
 * functions search linearly and compare names exactly, and the resolved indices stay true only
 * until the lists are edited, after which Prepare has to run again.
 */
#include "AnimatorController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "Debug.h"

namespace nw {

// Only the authored data is visited. Routes and parameter places are derived, so they exist only
// after Prepare has run.
void AnimatorController::VisitFields(FieldVisitor& v) {
    v("parameters", parameters);
    v("defaultState", defaultState);
    v("states", states);
    v("transitions", transitions);
}

namespace {

void PrepareClip(AnimationClip& clip, const std::string& where) {
    // The length is repaired before the events are looked at, since clamping them needs a finite
    // upper bound that is not below zero.
    if (!std::isfinite(clip.length) || clip.length < 0.0f) {
        Debug::LogWarning(fmt::format("{}: clip length {} is not a duration; using 0", where, clip.length));
        clip.length = 0.0f;
    }
    if (clip.length == 0.0f) {
        Debug::LogWarning(
            fmt::format("{}: clip '{}' has no length; it plays as one instant", where, clip.name));
    }
    std::vector<AnimationEvent> kept;
    for (AnimationEvent& e : clip.events) {
        // NaN has to go before the sort: it compares false with everything, which would break the
        // ordering std::stable_sort requires.
        if (e.functionName.empty() || std::isnan(e.time)) {
            Debug::LogWarning(fmt::format("{}: an event without a name or time is ignored", where));
            continue;
        }
        if (e.time < 0.0f || e.time > clip.length) {
            Debug::LogWarning(fmt::format("{}: event '{}' at {} s lies outside the clip's {} s; moved inside",
                                          where, e.functionName, e.time, clip.length));
            // With a length of 1.5, an event at 2.0 moves to 1.5 and one at -0.1 moves to 0.
            // Infinite times end up at the edges the same way.
            e.time = std::clamp(e.time, 0.0f, clip.length);
        }
        kept.push_back(std::move(e));
    }
    // Stable, so events at the same time keep the order they have in the data.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    clip.events = std::move(kept);
}

}  // namespace

void AnimatorController::Prepare() {
    const std::string self = fmt::format("AnimatorController '{}'", name);

    std::vector<AnimatorParameter> keptParameters;
    for (AnimatorParameter& p : parameters) {
        // The first declaration of a name wins; later ones are dropped whatever their type or
        // default.
        const bool repeated = std::any_of(keptParameters.begin(), keptParameters.end(),
                                          [&p](const AnimatorParameter& k) { return k.name == p.name; });
        if (p.name.empty() || repeated) {
            Debug::LogWarning(
                fmt::format("{}: parameter '{}' is unnamed or repeated; ignored", self, p.name));
            continue;
        }
        if (!std::isfinite(p.defaultValue)) p.defaultValue = 0.0f;
        keptParameters.push_back(std::move(p));
    }
    parameters = std::move(keptParameters);

    std::vector<AnimatorState> keptStates;
    for (AnimatorState& s : states) {
        const bool repeated = std::any_of(keptStates.begin(), keptStates.end(),
                                          [&s](const AnimatorState& k) { return k.name == s.name; });
        // The reserved name is refused because a transition's `from` with that text means every
        // state, so such a state could never be named as a source.
        if (s.name.empty() || repeated || s.name == kAnyState) {
            Debug::LogWarning(
                fmt::format("{}: state '{}' is unnamed, repeated or reserved; ignored", self, s.name));
            continue;
        }
        const std::string where = fmt::format("{}, state '{}'", self, s.name);
        if (!std::isfinite(s.speed) || s.speed < 0.0f) {
            Debug::LogWarning(fmt::format("{}: speed {} cannot play; the clip holds still", where, s.speed));
            s.speed = 0.0f;
        }
        // An undeclared speed parameter is kept: SpeedParameter then gives -1, while the name
        // stays in the state.
        if (!s.speedParameter.empty() && FindParameter(s.speedParameter) == nullptr) {
            Debug::LogWarning(
                fmt::format("{}: speed parameter '{}' is not declared", where, s.speedParameter));
        }
        PrepareClip(s.clip, where);
        keptStates.push_back(std::move(s));
    }
    states = std::move(keptStates);

    // The first state is the fallback, and a valid defaultState replaces it below. The index
    // refers to the filtered list, so it is computed after `states` is replaced.
    defaultIndex_ = states.empty() ? -1 : 0;
    if (!defaultState.empty()) {
        const int found = FindState(defaultState);
        if (found >= 0) {
            defaultIndex_ = found;
        } else {
            Debug::LogWarning(fmt::format("{}: default state '{}' does not exist", self, defaultState));
        }
    }

    anyRoutes_.clear();
    // One list per state, empty for states nothing leaves. Assigning also discards the routes of
    // an earlier Prepare.
    routesFrom_.assign(states.size(), {});
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        AnimatorTransition& t = transitions[i];
        const std::string where = fmt::format("{}, transition {} ('{}' to '{}')", self, i, t.from, t.to);
        const bool fromAny = t.from == kAnyState;
        const int from = fromAny ? -1 : FindState(t.from);
        const int to = FindState(t.to);
        // An ignored transition gets no route but stays in `transitions`, so the positions stored
        // in the other routes remain right.
        if ((!fromAny && from < 0) || to < 0) {
            Debug::LogWarning(fmt::format("{}: names a state that does not exist; ignored", where));
            continue;
        }
        if (!std::isfinite(t.exitTime) || t.exitTime < 0.0f) {
            Debug::LogWarning(fmt::format("{}: exit time {} is not a time; using 0", where, t.exitTime));
            t.exitTime = 0.0f;
        }
        if (t.conditions.empty() && !t.hasExitTime) {
            // Without either it would fire every frame.
            Debug::LogWarning(
                fmt::format("{}: has neither conditions nor an exit time; it leaves at the end", where));
            t.hasExitTime = true;
            t.exitTime = 1.0f;
        }
        for (AnimatorCondition& c : t.conditions) {
            if (FindParameter(c.parameter) == nullptr) {
                Debug::LogWarning(
                    fmt::format("{}: condition parameter '{}' is not declared", where, c.parameter));
            }
            // Every ordered or equality comparison with NaN is false, so such a threshold could
            // never be met by them.
            if (std::isnan(c.threshold)) c.threshold = 0.0f;
        }
        const Route route{i, from, to};
        if (fromAny) {
            anyRoutes_.push_back(route);
        } else {
            routesFrom_[static_cast<std::size_t>(from)].push_back(route);
        }
    }
    // The conditions of all transitions lie in one flat list, with the start of each transition's
    // run beside it. Transitions with 2, 0 and 3 conditions give starts 0, 2, 2, so condition 1 of
    // transition 2 is at 2 + 1 = 3. Transitions without a route are included too, which keeps the
    // starts aligned with `transitions`.
    firstCondition_.clear();
    conditionParameters_.clear();
    for (const AnimatorTransition& t : transitions) {
        firstCondition_.push_back(conditionParameters_.size());
        for (const AnimatorCondition& c : t.conditions)
            conditionParameters_.push_back(ParameterIndex(c.parameter));
    }
    speedParameters_.clear();
    for (const AnimatorState& s : states)
        speedParameters_.push_back(s.speedParameter.empty() ? -1 : ParameterIndex(s.speedParameter));
    // Raised once all tables are rebuilt; an animator that remembers an older number knows that
    // its parameter places are out of date.
    ++generation_;
    prepared_ = true;
}

int AnimatorController::ParameterIndex(std::string_view parameterName) const {
    const AnimatorParameter* p = FindParameter(parameterName);
    // The subtraction yields an index because FindParameter returns a pointer into the storage of
    // `parameters` itself. That pointer goes stale as soon as the vector is changed.
    return p != nullptr ? static_cast<int>(p - parameters.data()) : -1;
}

int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view parameterName) const {
    for (const AnimatorParameter& p : parameters) {
        if (p.name == parameterName) return &p;
    }
    return nullptr;
}

}  // namespace nw
