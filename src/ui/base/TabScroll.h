#pragma once

#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

class RectTransform;
class ScrollSnap;

/// One tab's page list: the snapping scroll list and the container its pages (facility screens) go in.
class TabScroll : public Component {
    NW_COMPONENT(TabScroll)
public:
    Ref<ScrollSnap> scrollSnap;
    Ref<RectTransform> content;

    /// Kept for the designers' tools; nothing reads it.
    bool hasSetup = false;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
