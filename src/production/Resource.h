#pragma once

#include <array>
#include <string_view>

#include "platform/EnumNames.h"
#include "platform/Ref.h"

namespace nw {

class FinalResourceForm;
class ResourceHolder;
class Transform;

/// What a worker carries from one step to the next: the quality bonus gathered on the way and,
/// where the scene gives one, the final form whose end of cycle it triggers. Handed along by
/// shared pointer; most of the chain runs without one.
class Resource {
public:
    enum class BodyState {
        Layed = 0,
        CarryIdle = 1,
        CarryMove = 2,
        Wrapped = 3,
        Mummy = 4,
        InsideSarcophagus = 5,
        AltarIdle = 6
    };

    Ref<FinalResourceForm> sarcophagus;
    bool inCarriage = true;
    float finalBonusAdder = 0.0f;

    /// A holder announces where and how the resource now sits; nothing follows from it yet.
    void ChangeState(BodyState newState, Transform* newParent, ResourceHolder* newHolder, float holderSpeed);
    void FinishWorkWithAnim() {}
    void TriggerFinalForm() {}

private:
    BodyState currentState = BodyState::Layed;
};

template <>
struct EnumNames<Resource::BodyState> {
    static constexpr std::array<std::string_view, 7> names{
        "Layed", "CarryIdle", "CarryMove", "Wrapped", "Mummy", "InsideSarcophagus", "AltarIdle"};
};

}  // namespace nw
