#pragma once

#include "PerksSO.h"
#include "platform/Component.h"
#include "platform/EngineEvent.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace nw {

class GameObject;
class Image;
class ParentPerkButton;

/// One level of a perk kind in the tree: shows whether it is bought and selected, draws the lines that
/// join it to its neighbours, and fills the buy panel when tapped.
class PerkButton : public Component {
    NW_COMPONENT(PerkButton)
public:
    /// Every button drops its selection; raised by the tap on one of them.
    static constexpr EngineEvent<PerkButton, "UnselectButtons"> UnselectButtons{};

    bool maxLevel = false;
    Ref<GameObject> selectedGO;
    Ref<GameObject> unselectedGO;
    Ref<GameObject> unlockedGO;
    Ref<Image> myIcon;
    bool isUnlocked = false;
    bool isSelected = false;
    PerksInfo myBaseInfos;
    PerksLevel myLevelInfos;
    /// The row's parent; a parent points to itself.
    Ref<ParentPerkButton> parentPerkButton;

    virtual void Setup(const PerksInfo& info, const PerksLevel& level, Ref<ParentPerkButton> parent);
    void UpdatePerkInfo();
    void UpdateSelected();
    void On_Click();
    void Unselect();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

private:
    Ref<GameObject> rightLine;
    Ref<GameObject> leftLine;
    Ref<GameObject> topLine;
    Ref<GameObject> downLine;
    Subscription unselect;
    Subscription tapped;
};

}  // namespace nw
