#pragma once

#include <utility>

#include "Engine.h"
#include "FixedName.h"
#include "TypeSlot.h"

namespace nw {

/// A game-wide value (a flag, a handle) that a class declares like a static member:
/// `static constexpr EngineValue<Owner, "Name", T>`. Each engine holds its own; anyone may read it
/// (a default T where it was never set), only `Owner` may set it.
template <class Owner, FixedName Name, class T>
class EngineValue {
public:
    /// The current engine's value.
    T Get() const {
        Engine* engine = Engine::Current();
        const T* held = engine != nullptr ? engine->Managers().FindShared<T>(Slot()) : nullptr;
        return held != nullptr ? *held : T{};
    }

private:
    friend Owner;

    void Set(T value) const {
        if (Engine* engine = Engine::Current()) engine->Managers().Shared<T>(Slot()) = std::move(value);
    }

    static std::size_t Slot() { return TypeSlot::Of<EngineValue>(); }
};

}  // namespace nw
