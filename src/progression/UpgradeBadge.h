#pragma once

#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

class GameObject;

/// The small mark over a facility that says an upgrade there can be bought now. Its screen shows
/// and hides it when the upgrade buttons refresh.
class UpgradeBadge : public Component {
    NW_COMPONENT(UpgradeBadge)
public:
    /// The mark itself; hidden while nothing can be bought.
    Ref<GameObject> mark;

    void Show(bool shown);
    bool IsShown() const;

    void VisitFields(FieldVisitor& v) override { v("mark", mark); }
};

}  // namespace nw
