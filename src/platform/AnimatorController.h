#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Asset.h"
#include "platform/EnumNames.h"

namespace nw {

/// The kind of value an animator parameter holds. A trigger is a flag that a transition clears when
/// it fires.
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr std::array<std::string_view, 4> names{"Float", "Int", "Bool", "Trigger"};
};

/// How a transition condition tests its parameter. IsTrue/IsFalse test a trigger or bool (a number: not
/// zero); the others compare a number with the threshold.
enum class AnimatorConditionMode { IsTrue, IsFalse, Greater, Less, Equals, NotEquals };

template <>
struct EnumNames<AnimatorConditionMode> {
    static constexpr std::array<std::string_view, 6> names{"IsTrue", "IsFalse", "Greater",
                                                           "Less",   "Equals",  "NotEquals"};
};

/// A parameter the controller declares, with the value an animator starts from (bools and triggers:
/// not zero is set; ints: rounded).
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;
    void VisitFields(FieldVisitor& v) {
        v("name", name);
        v("type", type);
        v("defaultValue", defaultValue);
    }
};

/// A moment of a clip at which the animator calls OnAnimationEvent(functionName) on every component of
/// its object.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    void VisitFields(FieldVisitor& v) {
        v("time", time);
        v("functionName", functionName);
    }
};

/// The timing of a piece of animation; the poses are art the front end looks up by name.
struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = true;
    /// Sorted by time once the controller is prepared.
    std::vector<AnimationEvent> events;
    void VisitFields(FieldVisitor& v) {
        v("name", name);
        v("length", length);
        v("loop", loop);
        v("events", events);
    }
};

/// A state of the controller: a clip played at `speed` times the float parameter `speedParameter`
/// (1 when empty or never set).
struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1.0f;
    std::string speedParameter;
    void VisitFields(FieldVisitor& v) {
        v("name", name);
        v("clip", clip);
        v("speed", speed);
        v("speedParameter", speedParameter);
    }
};

/// One test of a transition.
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::IsTrue;
    float threshold = 0.0f;
    void VisitFields(FieldVisitor& v) {
        v("parameter", parameter);
        v("mode", mode);
        v("threshold", threshold);
    }
};

/// A move from state `from` ("Any": from every state) to state `to` once all conditions hold and, with
/// an exit time, once the clip reached `exitTime` (normalized: 1 is the end of the first play). A
/// looping clip with an exit time below 1 leaves at that point of any cycle. An Any transition does
/// not re-enter the state it leads to unless `canTransitionToSelf`.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    bool canTransitionToSelf = false;
    void VisitFields(FieldVisitor& v) {
        v("from", from);
        v("to", to);
        v("conditions", conditions);
        v("hasExitTime", hasExitTime);
        v("exitTime", exitTime);
        v("canTransitionToSelf", canTransitionToSelf);
    }
};

/// An animator's state machine: parameters, states with their clips, and transitions. Configuration
/// asset "AnimatorController"; animators share it read-only.
class AnimatorController : public Asset {
    NW_ASSET(AnimatorController)
public:
    static constexpr std::string_view kAnyState = "Any";

    std::vector<AnimatorParameter> parameters;
    /// Empty or unknown: the first state.
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    void VisitFields(FieldVisitor& v) override;
    void OnLoaded() override { Prepare(); }

    /// Checks and indexes the data (with a log line for each mistake it repairs or drops). Code that
    /// builds or edits a controller calls it again afterwards; an animator prepares an unprepared one.
    void Prepare();
    bool IsPrepared() const { return prepared_; }

    /// A transition that passed the checks, with its states resolved.
    struct Route {
        std::size_t transition = 0;
        int from = -1;  // -1: any state
        int to = 0;
    };

    /// -1 when there are no states.
    int DefaultStateIndex() const { return defaultIndex_; }
    /// -1 when no state has that name.
    int FindState(std::string_view name) const;
    const AnimatorParameter* FindParameter(std::string_view name) const;
    /// The place of a parameter in `parameters`; -1 when none has that name.
    int ParameterIndex(std::string_view name) const;
    /// Transitions from any state, then those from `state`, each in data order.
    const std::vector<Route>& AnyRoutes() const { return anyRoutes_; }
    const std::vector<Route>& RoutesFrom(int state) const {
        if (state < 0 || static_cast<std::size_t>(state) >= routesFrom_.size()) return noRoutes_;
        return routesFrom_[static_cast<std::size_t>(state)];
    }

    /// Where in `parameters` a condition's parameter is declared; -1 when it is not.
    int ConditionParameter(std::size_t transition, std::size_t condition) const {
        return transition < firstCondition_.size() &&
                       firstCondition_[transition] + condition < conditionParameters_.size()
                   ? conditionParameters_[firstCondition_[transition] + condition]
                   : -1;
    }
    /// Where in `parameters` a state's speed parameter is declared; -1 when it has none or it is not.
    int SpeedParameter(int state) const {
        return state >= 0 && static_cast<std::size_t>(state) < speedParameters_.size()
                   ? speedParameters_[static_cast<std::size_t>(state)]
                   : -1;
    }
    /// Grows with every Prepare, so what an animator resolved against the data can tell it is stale.
    std::uint32_t Generation() const { return generation_; }

private:
    std::vector<Route> anyRoutes_;
    std::vector<std::vector<Route>> routesFrom_;
    std::vector<Route> noRoutes_;
    // The parameters' places, resolved once: animators read them every update by index, not by name.
    std::vector<std::size_t> firstCondition_;  // by transition, into conditionParameters_
    std::vector<int> conditionParameters_;
    std::vector<int> speedParameters_;  // by state
    std::uint32_t generation_ = 0;
    int defaultIndex_ = -1;
    bool prepared_ = false;
};

}  // namespace nw
