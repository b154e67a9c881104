#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/AnimatorController.h"
#include "platform/Component.h"
#include "platform/EnumNames.h"

namespace nw {

/// Which clock an animator follows.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

template <>
struct EnumNames<AnimatorUpdateMode> {
    static constexpr std::array<std::string_view, 2> names{"Normal", "UnscaledTime"};
};

/// Plays an AnimatorController on its object: holds named parameters, moves between states and raises
/// clip events on every component of the object (Component::OnAnimationEvent).
///
/// Every update the clip advances by the frame's time x `speed` x the state's speed (and speed
/// parameter). Each event is raised once for every time the clip passes it, in order, also when one
/// frame spans several loops (up to kMaximumCyclesPerUpdate of them). Without a controller, parameters
/// are only stored. A parameter that is set but not declared is created; one that is read but not set
/// reads as the controller's default or zero. The state survives disabling.
class Animator : public Component {
    NW_COMPONENT(Animator)
public:
    std::shared_ptr<AnimatorController> runtimeAnimatorController;
    /// NaN or negative holds the animation still (with a log line).
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    static constexpr int kMaximumCyclesPerUpdate = 100;
    /// Transitions taken in one update before the rest wait for the next one.
    static constexpr int kMaximumTransitionsPerUpdate = 8;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override { Bind(); }
    void Update() override;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// True while a trigger is set and no transition has consumed it.
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    /// Empty without a controller or states. The state queries take up a newly assigned controller
    /// first, so they are not const.
    std::string_view CurrentStateName();
    bool IsInState(std::string_view stateName);
    /// Position in the current clip: 0 at its start, 1 at its end; a looping clip counts on (2.5 is
    /// halfway through its third play). A clip without length reads 1.
    float NormalizedTime();
    /// Jumps to a state at a normalized time; an unknown state is logged and ignored.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);

    /// Advances as an update of `seconds` would (Update passes the frame's time).
    void Advance(float seconds);

private:
    struct Value {
        AnimatorParameterType type = AnimatorParameterType::Float;
        float number = 0.0f;  // floats, ints (whole), bools and triggers (0 or 1)
        bool warnedType = false;
    };

    /// Takes up a newly assigned controller.
    void Bind() {
        if (bound_ != runtimeAnimatorController) Rebind();
    }
    void Rebind();
    /// Where each of the bound controller's parameters lives in this animator, made again when the
    /// controller was prepared since.
    void ResolveParameters();
    Value* Find(std::string_view name);
    const Value* Find(std::string_view name) const;
    void Add(std::string_view name, Value value);
    Value Read(std::string_view name) const;
    /// Read by the controller's place of the parameter (-1: not declared), by name when not resolved.
    Value Read(int parameter, std::string_view name) const;
    Value* Find(int parameter, std::string_view name);
    void Write(std::string_view name, AnimatorParameterType type, float number);

    const AnimatorState* CurrentState() const;
    void Enter(int state, double clipSeconds);
    double StateRate();
    bool ConditionsHold(std::size_t transition) const;
    bool ExitReached(const AnimatorTransition& transition) const;
    double NextExitCrossing(const AnimatorTransition& transition, double from, double to) const;
    /// `noneHold`: no transition's conditions held (exit times aside).
    std::optional<AnimatorController::Route> ReadyTransition(bool& noneHold) const;
    void Take(const AnimatorController::Route& route);
    /// Keeps the animator and its controller alive while event handlers run: they may drop the last
    /// other reference to either. Taken at the first event only, as most updates raise none.
    struct KeepAlive {
        std::shared_ptr<const void> self;
        std::shared_ptr<AnimatorController> controller;
        bool taken = false;
    };
    bool RaiseStartEvents(KeepAlive& keep);
    bool RaiseEvents(double from, double to, KeepAlive& keep);
    bool Deliver(std::string functionName, KeepAlive& keep);
    bool StillPlaying(std::uint64_t serial) const;
    void WarnOnce(bool& warned, const std::string& message);

    // An animator has a handful of parameters and one is set every step. They live inside the
    // animator, names and all, so that setting one touches nothing elsewhere: with thousands of
    // animators, a tree's nodes and heap-held names cost a cache miss or two per set.
    static constexpr std::size_t kInlineParameters = 8;
    static constexpr std::size_t kInlineNameLength = 23;
    struct InlineParameter {
        Value value;
        std::uint8_t nameLength = 0;
        char name[kInlineNameLength] = {};
    };
    // What every update and every set reads comes first, next to the public fields.
    std::shared_ptr<AnimatorController> bound_;
    int state_ = -1;
    std::uint32_t inlineCount_ = 0;
    mutable std::uint32_t lastFound_ = 0;  // the inline parameter found last: the same one is asked again
    std::array<InlineParameter, kInlineParameters> inlineParameters_{};
    std::vector<std::pair<std::string, Value>> moreParameters_;  // beyond those, or with longer names
    // By the bound controller's parameter: its place here (below kInlineParameters: inline, else in
    // moreParameters_ after them), or -1. A parameter never moves once added, so a place stays true.
    std::vector<int> parameterSlots_;
    std::uint32_t slotsGeneration_ = 0;
    std::uint64_t valuesVersion_ = 0;  // grows whenever a parameter is added or changes its value
    // The state (by serial_) and values at which no transition's conditions held.
    std::uint64_t quietSerial_ = ~std::uint64_t{0};
    std::uint64_t quietValues_ = 0;
    double clipSeconds_ = 0.0;   // time into the clip, counting on across loops
    bool startPending_ = false;  // the events at the clip's very start are still to be raised
    std::uint64_t serial_ = 0;   // grows on every state change, so event delivery notices one
    bool warnedSpeed_ = false;
    bool warnedCycles_ = false;
    bool warnedTransitions_ = false;
};

}  // namespace nw
