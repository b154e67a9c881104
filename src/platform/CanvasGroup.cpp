#include "CanvasGroup.h"

#include "FieldVisitor.h"
#include "GameObject.h"

namespace nw {

namespace {

/// The groups on one object; true when one of them cuts off the ancestors.
bool Own(const GameObject& object, CanvasGroupState& state) {
    bool ignoresParents = false;
    // Runs for every interface object each frame: walk the components in place rather than collect.
    for (const auto& component : object.Components()) {
        const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
        if (group == nullptr || !group->IsEnabled()) continue;
        state.alpha *= group->alpha;
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
        ignoresParents = ignoresParents || group->ignoreParentGroups;
    }
    return ignoresParents;
}

}  // namespace

void CanvasGroup::VisitFields(FieldVisitor& v) {
    v("alpha", alpha, {.min = 0.0, .max = 1.0});
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
}

CanvasGroupState CanvasGroup::Effective(const GameObject& object) {
    CanvasGroupState state;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        if (Own(t->GetGameObject(), state)) break;
    }
    return state;
}

CanvasGroupState CanvasGroup::Combine(const CanvasGroupState& parent, const GameObject& object) {
    CanvasGroupState own;
    if (Own(object, own)) return own;
    return CanvasGroupState{parent.alpha * own.alpha, parent.interactable && own.interactable,
                            parent.blocksRaycasts && own.blocksRaycasts};
}

}  // namespace nw
