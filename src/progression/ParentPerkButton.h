#pragma once

#include "PerkButton.h"
#include "platform/TemplateRef.h"

namespace nw {

class RectTransform;

/// The first bought level of a perk kind, heading its row: it makes the row's other levels beside it.
class ParentPerkButton : public PerkButton {
    NW_COMPONENT(ParentPerkButton)
public:
    TemplateRef perkButtonPrefab;
    BranchSide branchSide = BranchSide::Right;
    Ref<RectTransform> rightGrid;
    Ref<RectTransform> leftGrid;
    PerkType perkType = PerkType::none;

    void Setup(const PerksInfo& info, const PerksLevel& level, Ref<ParentPerkButton> parent) override;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
