#pragma once

#include <memory>
#include <vector>

#include "core/base/Singleton.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/TemplateRef.h"

namespace nw {

class Button;
class Mission;
class MissionButton;
class Popup;
class RectTransform;
class XPBar;

/// The list of missions, one button each, with a button that claims every waiting reward at once.
class MissionPopup : public Singleton<MissionPopup> {
    NW_COMPONENT(MissionPopup)
public:
    /// Links button `index` and the mission both ways and draws it.
    void CreateButtons(int index, const std::shared_ptr<Mission>& mission);
    /// Claims one level of every claimable mission.
    void ClaimAll();
    /// Claim-all is usable exactly while some mission that is not complete may be claimed.
    void ToggleClaimAll();
    void Show();
    void Hide();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    Ref<Popup> popup;
    Ref<Button> claimAll;
    /// The list's buttons are laid out in the scene; these two stay for a list that grows.
    TemplateRef missionButtonPrefab;
    Ref<RectTransform> scrollContent;
    /// One per mission, in mission order.
    std::vector<Ref<MissionButton>> missionButtons;
    Ref<XPBar> xPBar;
    Ref<Button> closeButton;
    Subscription claimAllSubscription;
    Subscription closeSubscription;
};

}  // namespace nw
