#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "Component.h"
#include "Ref.h"

namespace nw {

/// One engine's scene-wide managers, by type, and the state their classes share (their events and
/// flags). The engine registers a manager when it wakes and drops it when it is destroyed, so a look-up
/// is an index whether the manager is there or not, and two engines never see each other's.
class ManagerRegistry {
public:
    ManagerRegistry() = default;
    ManagerRegistry(const ManagerRegistry&) = delete;
    ManagerRegistry& operator=(const ManagerRegistry&) = delete;

    /// Adds a waking component under its manager slot; other components are ignored. A second manager
    /// of a type is kept in line behind the first and reported.
    void Register(Component& component);
    /// Drops a destroyed manager; the next one in line, if any, answers from now on.
    void Unregister(Component& component);

    /// The manager that registered first in `slot` and is still alive; null when there is none.
    Component* Find(std::size_t slot) const {
        return slot < managers_.size() ? managers_[slot].first.Get() : nullptr;
    }

    /// This engine's one T under `slot`, made on first use.
    template <class T>
    T& Shared(std::size_t slot) {
        if (slot >= shared_.size()) shared_.resize(slot + 1);
        std::shared_ptr<void>& held = shared_[slot];
        if (!held) held = std::make_shared<T>();
        return *static_cast<T*>(held.get());
    }
    /// This engine's T under `slot` if it was made; null otherwise.
    template <class T>
    T* FindShared(std::size_t slot) const {
        return slot < shared_.size() ? static_cast<T*>(shared_[slot].get()) : nullptr;
    }

private:
    struct Line {
        Ref<Component> first;
        std::vector<Ref<Component>> waiting;  // later managers of the same type, in wake order
    };

    std::vector<Line> managers_;
    // Indexed by the slot of the class that declares the state; each slot always holds one type.
    std::vector<std::shared_ptr<void>> shared_;
};

}  // namespace nw
