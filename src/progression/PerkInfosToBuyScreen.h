#pragma once

#include "core/base/Singleton.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace nw {

class Button;
class GameObject;
class Image;
class PerkButton;
class TextLabel;

/// The buy panel of the perk screen: what the selected level gives and costs, and whether it can be
/// bought now.
class PerkInfosToBuyScreen : public Singleton<PerkInfosToBuyScreen> {
    NW_COMPONENT(PerkInfosToBuyScreen)
public:
    void UpdateInfos(const PerkButton& perkButton);

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

private:
    Ref<Image> icon;
    Ref<Button> button;
    Ref<TextLabel> tittle;
    Ref<TextLabel> description;
    Ref<TextLabel> price;
    /// Shown for a level that is not reachable yet.
    Ref<GameObject> lockedButton;
    /// Shown when the next level costs more points than are held.
    Ref<GameObject> unavailable;
    Subscription bought;
};

}  // namespace nw
