#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "Component.h"
#include "ComponentPool.h"
#include "TypeSlot.h"

namespace nw {

/// What the engine knows of a component type from its declaration: which per-frame hooks it overrides,
/// and for each such hook a pass that runs it over the type's components without a virtual call per
/// component. One per C++ type, fixed at compile time.
struct ComponentType {
    /// Runs the hook over the group's running list, noting in `running` whose hook runs.
    using Pass = void (*)(ComponentGroup& group, const Component*& running);

    std::size_t index;
    std::array<bool, kFrameHookCount> uses;
    std::array<Pass, kFrameHookCount> passes;
};

/// The components of one type in one engine: the memory they live in, and per hook the started,
/// enabled ones in the order they joined. An entry that left is a hole until the next pass closes it.
class ComponentGroup {
public:
    explicit ComponentGroup(const ComponentType& componentType)
        : type(componentType), pool(std::make_shared<ComponentPool>()) {}

    const ComponentType& type;
    const std::shared_ptr<ComponentPool> pool;
    std::array<std::vector<Component*>, kFrameHookCount> running;
    std::array<std::size_t, kFrameHookCount> holes{};
    std::array<bool, kFrameHookCount> runsHook{};  // in the engine's list of groups for that hook

    /// Closes the holes of one hook's list, keeping the order.
    void Compact(int hook) {
        if (holes[static_cast<std::size_t>(hook)] != 0) CloseHoles(hook);
    }

private:
    void CloseHoles(int hook);
};

namespace detail {

/// Reaches the hooks of component types, which may declare them private (see NW_COMPONENT).
struct HookAccess {
    template <class T, int Hook>
    static constexpr bool Overrides() {
        if constexpr (Hook == static_cast<int>(FrameHook::Update)) {
            return !std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>;
        } else if constexpr (Hook == static_cast<int>(FrameHook::LateUpdate)) {
            return !std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>;
        } else {
            return !std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>;
        }
    }

    // Every component of a group has exactly the group's type, so the qualified call reaches the same
    // override a virtual call would, and can be inlined into the pass.
    template <class T, int Hook>
    static void Call(Component& component) {
        if constexpr (std::is_same_v<T, Component>) {
            if constexpr (Hook == static_cast<int>(FrameHook::Update)) {
                component.Update();
            } else if constexpr (Hook == static_cast<int>(FrameHook::LateUpdate)) {
                component.LateUpdate();
            } else {
                component.FixedUpdate();
            }
        } else {
            T& typed = static_cast<T&>(component);
            if constexpr (Hook == static_cast<int>(FrameHook::Update)) {
                typed.T::Update();
            } else if constexpr (Hook == static_cast<int>(FrameHook::LateUpdate)) {
                typed.T::LateUpdate();
            } else {
                typed.T::FixedUpdate();
            }
        }
    }
};

template <class T, int Hook>
void RunPass(ComponentGroup& group, const Component*& running) {
    group.Compact(Hook);
    std::vector<Component*>& list = group.running[Hook];
    // Components that join during the pass wait for the next one; those that leave are holes.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        if (component == nullptr) continue;
        running = component;
        HookAccess::Call<T, Hook>(*component);
    }
}

template <class T, int Hook>
constexpr ComponentType::Pass PassOf() {
    if constexpr (std::is_same_v<T, Component>) {
        return &RunPass<T, Hook>;
    } else if constexpr (HookAccess::Overrides<T, Hook>()) {
        return &RunPass<T, Hook>;
    } else {
        return nullptr;
    }
}

}  // namespace detail

/// The hooks and passes of type T. `ComponentTypeOf<Component>()` describes a component whose type is
/// not known: it takes part in every hook through virtual calls.
template <class T>
const ComponentType& ComponentTypeOf() {
    static_assert(std::is_base_of_v<Component, T>);
    static const ComponentType type{TypeSlot::Of<T>(),
                                    {detail::PassOf<T, 0>() != nullptr, detail::PassOf<T, 1>() != nullptr,
                                     detail::PassOf<T, 2>() != nullptr},
                                    {detail::PassOf<T, 0>(), detail::PassOf<T, 1>(), detail::PassOf<T, 2>()}};
    return type;
}

/// An engine's component groups, one per type in the order its types first appeared, and the passes
/// of the per-frame hooks over them: type by type, and within a type in the order components joined.
class ComponentGroups {
public:
    ComponentGroups() = default;
    ComponentGroups(const ComponentGroups&) = delete;
    ComponentGroups& operator=(const ComponentGroups&) = delete;
    ~ComponentGroups();

    ComponentGroup& Of(const ComponentType& type);

    /// A new T that knows its type; placed in its group's memory when `groups` is given.
    template <class T, class... Args>
    static std::shared_ptr<T> Make(ComponentGroups* groups, Args&&... args) {
        const ComponentType& type = ComponentTypeOf<T>();
        std::shared_ptr<T> component = groups != nullptr
                                           ? std::allocate_shared<T>(PoolAllocator<T>(groups->Of(type).pool),
                                                                     std::forward<Args>(args)...)
                                           : std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<Component&>(*component).type_ = &type;
        return component;
    }

    /// Puts an attached component in its type's group.
    void Adopt(Component& component);
    /// Adds a started, enabled component to the lists of the hooks its type uses.
    void Join(Component& component);
    /// Takes a component out of every hook list (it was disabled or destroyed).
    void Leave(Component& component);
    /// Runs one hook over every group that uses it.
    void Run(FrameHook hook, const Component*& running);

private:
    std::vector<std::unique_ptr<ComponentGroup>> groups_;
    std::vector<ComponentGroup*> byIndex_;
    std::array<std::vector<ComponentGroup*>, kFrameHookCount> byHook_;
};

namespace detail {
/// The groups of an engine (for templates that cannot see Engine.h).
ComponentGroups& GroupsOf(Engine& engine);
}  // namespace detail

}  // namespace nw
