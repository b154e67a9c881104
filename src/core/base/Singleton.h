#pragma once

#include <cstddef>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/TypeSlot.h"

namespace nw {

/// Base of a scene-wide manager. The engine registers it when it wakes and drops it when it is
/// destroyed, whatever the derived class does in Awake and OnDestroy.
template <class T>
class Singleton : public Component {
public:
    /// The current engine's T, or null when there is none. With two of them, the first to wake
    /// answers (the second is reported when it wakes) until it is destroyed.
    static T* Instance() {
        Engine* engine = Engine::Current();
        return engine != nullptr ? static_cast<T*>(engine->Managers().Find(Slot())) : nullptr;
    }

    std::ptrdiff_t ManagerSlot() const final { return static_cast<std::ptrdiff_t>(Slot()); }

private:
    static std::size_t Slot() { return TypeSlot::Of<T>(); }
};

}  // namespace nw
