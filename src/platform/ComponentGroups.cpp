/*
 * Keeps each component type's instances in per-hook lists and runs the per-frame hooks over them.
 * Adopt must come before Join, since it sets the group whose lists Join fills. Leave only blanks
 * entries, and the type's next pass closes the gaps before it iterates. A component's hookSlot_
 * mirrors its list position, with -1 meaning not listed.
 */
#include "ComponentGroups.h"

namespace nw {

void ComponentGroup::CloseHoles(int hook) {
    std::vector<Component*>& list = running[hook];
    std::size_t out = 0;
    for (Component* c : list) {
        if (c == nullptr) continue;
        // Moving an entry must update its slot, or Leave would blank the wrong one: [A, null, C]
        // becomes [A, C], and C's slot drops from 2 to 1.
        c->hookSlot_[hook] = static_cast<int>(out);
        list[out++] = c;
    }
    list.resize(out);
    holes[hook] = 0;
}

ComponentGroups::~ComponentGroups() = default;

ComponentGroup& ComponentGroups::Of(const ComponentType& type) {
    if (type.index < byIndex_.size() && byIndex_[type.index] != nullptr) return *byIndex_[type.index];
    // The table is indexed by type, so a first type with index 5 grows it to six entries, five of
    // them null.
    if (type.index >= byIndex_.size()) byIndex_.resize(type.index + 1, nullptr);
    groups_.push_back(std::make_unique<ComponentGroup>(type));
    ComponentGroup& group = *groups_.back();
    byIndex_[type.index] = &group;
    return group;
}

void ComponentGroups::Adopt(Component& component) {
    // Made by type (AddComponent or the type registry) everywhere but in odd hand-built cases, which
    // fall back to virtual calls of every hook.
    const ComponentType& type = component.type_ != nullptr ? *component.type_ : ComponentTypeOf<Component>();
    component.group_ = &Of(type);
}

void ComponentGroups::Join(Component& component) {
    ComponentGroup& group = *component.group_;
    for (int hook = 0; hook < kFrameHookCount; ++hook) {
        const auto h = static_cast<std::size_t>(hook);
        // Skipping hooks that already have a slot keeps a repeated Join from listing the component
        // twice.
        if (!group.type.uses[h] || component.hookSlot_[hook] >= 0) continue;
        if (!group.runsHook[h]) {
            // Types run in the order their first component started.
            group.runsHook[h] = true;
            byHook_[h].push_back(&group);
        }
        component.hookSlot_[hook] = static_cast<int>(group.running[h].size());
        group.running[h].push_back(&component);
    }
}

void ComponentGroups::Leave(Component& component) {
    for (int hook = 0; hook < kFrameHookCount; ++hook) {
        const int slot = component.hookSlot_[hook];
        if (slot < 0) continue;
        const auto h = static_cast<std::size_t>(hook);
        // Blanking instead of erasing keeps other slots, and the index of a pass in progress,
        // valid.
        component.group_->running[h][static_cast<std::size_t>(slot)] = nullptr;
        ++component.group_->holes[h];
        component.hookSlot_[hook] = -1;
    }
}

void ComponentGroups::Run(FrameHook hook, const Component*& running) {
    const auto h = static_cast<std::size_t>(hook);
    const std::vector<ComponentGroup*>& groups = byHook_[h];
    // A type that first appears during the pass joins the next one.
    const std::size_t count = groups.size();
    for (std::size_t i = 0; i < count; ++i) {
        ComponentGroup& group = *groups[i];
        if (!group.running[h].empty()) group.type.passes[h](group, running);
    }
}

}  // namespace nw
