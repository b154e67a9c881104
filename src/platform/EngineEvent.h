#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "Debug.h"
#include "Engine.h"
#include "Event.h"
#include "FixedName.h"
#include "TypeSlot.h"

namespace nw {

/// A game-wide event, as a class declares it: `static constexpr EngineEvent<Raiser, "Name", Args...>`.
/// The handlers live in the engine (each engine has its own list), so the same spelling works in
/// every engine and two engines never hear each other. Anyone may subscribe; only `Raiser` may raise.
template <class Raiser, FixedName Name, class... Args>
class EngineEvent {
public:
    using Handler = typename Event<Args...>::Handler;

    /// Subscribes in `owner`'s engine for `owner`'s life: once it is destroyed the handler is skipped.
    /// A component's handler runs as that component's own code, so what it starts (a tween) is its own,
    /// not the raiser's.
    template <class Owner>
    [[nodiscard]] Subscription Subscribe(const Owner& owner, Handler handler) const {
        if constexpr (std::is_base_of_v<Component, Owner>) {
            // The event skips the handler once the owner is destroyed, so the pointer is live here.
            const Component* self = &owner;
            handler = [self, inner = std::move(handler)](Args... args) {
                Engine::HookScope scope(self->GetEngine(), self);
                inner(args...);
            };
        }
        return In(owner.GetEngine()).Subscribe(owner, std::move(handler));
    }
    /// Subscribes in the current engine for as long as the token is kept (tests and tools).
    [[nodiscard]] Subscription Subscribe(Handler handler) const {
        Engine* engine = Engine::Current();
        if (engine == nullptr) {
            Debug::LogWarning("Subscribed to " + std::string(Name.View()) +
                              " with no engine running; the handler will never be called.");
            return {};
        }
        return In(*engine).Subscribe(std::move(handler));
    }
    /// Handlers subscribed in the current engine.
    std::size_t HandlerCount() const {
        const Event<Args...>* event = Held();
        return event != nullptr ? event->HandlerCount() : 0;
    }

private:
    friend Raiser;

    /// Runs the current engine's handlers; nothing happens when none was ever subscribed there.
    void Raise(Args... args) const {
        if (Event<Args...>* event = Held()) event->Raise(args...);
    }

    static std::size_t Slot() { return TypeSlot::Of<EngineEvent>(); }
    static Event<Args...>& In(Engine& engine) { return engine.Managers().Shared<Event<Args...>>(Slot()); }
    static Event<Args...>* Held() {
        Engine* engine = Engine::Current();
        return engine != nullptr ? engine->Managers().FindShared<Event<Args...>>(Slot()) : nullptr;
    }
};

}  // namespace nw
