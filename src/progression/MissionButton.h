#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace nw {

class Button;
class GameObject;
class Image;
class Mission;
class Slider;
class TextLabel;

/// Shows one mission (title, description with its target, reward, progress and a star per level)
/// and claims its reward when tapped.
class MissionButton : public Component {
    NW_COMPONENT(MissionButton)
public:
    static constexpr float kStarPopScale = 2.5f;
    static constexpr float kStarStepSeconds = 0.2f;

    /// Empty until the manager links a mission; empty again once the mission is gone.
    std::weak_ptr<Mission> myMission;

    /// Links the mission, listens to the claim button and draws.
    void Setup(const std::shared_ptr<Mission>& mission);
    void UpdateUI();
    /// Claims when the target is reached; does nothing otherwise.
    void Claim();
    /// Pops the star just earned, then redraws.
    void Animate();

    /// The description with every "{0}" standing for `target`, formatted as a value.
    static std::string DescriptionText(const std::string& description, float target);

    void VisitFields(FieldVisitor& v) override;
    void OnDestroy() override;

private:
    /// Stars earned so far: one per claimed level.
    static int EarnedStars(const Mission& mission);

    Ref<TextLabel> title;
    Ref<TextLabel> description;
    Ref<TextLabel> rewardAmount;
    Ref<TextLabel> rewardAmount2;
    Ref<Slider> progressBar;
    Ref<Image> icon;
    Ref<Button> button;
    Ref<GameObject> maxed;
    Ref<GameObject> lockedReward;
    std::vector<Ref<GameObject>> stars;
    std::vector<Ref<GameObject>> startBackground;
    Subscription claimSubscription;
};

}  // namespace nw
