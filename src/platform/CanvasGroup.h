#pragma once

#include "platform/Component.h"

namespace nw {

class GameObject;

/// What the canvas groups above an element make of it.
struct CanvasGroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

/// Fades and locks a whole branch of an interface: its values combine with those of the groups on
/// the element's ancestors (alpha multiplies, the flags must all be true), up to and including the
/// nearest group that ignores its parents. Disabled groups count for nothing.
class CanvasGroup : public Component {
    NW_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// The state of `object` from the groups on it and its ancestors.
    static CanvasGroupState Effective(const GameObject& object);
    /// The state of `object` given its parent's, for walks that go down a tree.
    static CanvasGroupState Combine(const CanvasGroupState& parent, const GameObject& object);

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
