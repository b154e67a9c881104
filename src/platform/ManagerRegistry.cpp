/*
 * Keeps, for each manager slot, the component that answers look-ups and a queue of later ones.
 * Register fills the front or joins the queue; Unregister removes a component and moves the next
 * one up.
 */
#include "ManagerRegistry.h"

#include <algorithm>
#include <string>

#include "Debug.h"

namespace nw {

void ManagerRegistry::Register(Component& component) {
    const std::ptrdiff_t slot = component.ManagerSlot();
    if (slot < 0) return;
    const auto index = static_cast<std::size_t>(slot);
    if (index >= managers_.size()) managers_.resize(index + 1);
    Line& line = managers_[index];
    // Registering the same component twice changes nothing, so it neither queues behind itself nor
    // logs an error.
    if (line.first.Refers(&component) ||
        std::any_of(line.waiting.begin(), line.waiting.end(),
                    [&component](const Ref<Component>& r) { return r.Refers(&component); })) {
        return;
    }
    if (!line.first) {
        line.first = Ref<Component>(&component);
        return;
    }
    Debug::LogError("There is more than one " + std::string(component.TypeName()) + " in the scene.");
    line.waiting.emplace_back(&component);
}

void ManagerRegistry::Unregister(Component& component) {
    const std::ptrdiff_t slot = component.ManagerSlot();
    if (slot < 0 || static_cast<std::size_t>(slot) >= managers_.size()) return;
    Line& line = managers_[static_cast<std::size_t>(slot)];
    // Empty references are purged along with the component, so the one promoted below still refers
    // to something.
    std::erase_if(line.waiting, [&component](const Ref<Component>& r) { return r.Refers(&component) || !r; });
    if (!line.first.Refers(&component) && line.first) return;
    line.first.Reset();
    if (!line.waiting.empty()) {
        line.first = line.waiting.front();
        line.waiting.erase(line.waiting.begin());
    }
}

}  // namespace nw
