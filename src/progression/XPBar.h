#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace nw {

class GameObject;
struct Reward;
class Slider;
class TextLabel;

/// The player's progress towards the next level: a bar, the experience as current over required,
/// and the next level's reward, whose icon pulses when the bar wraps at a level-up.
class XPBar : public Component {
    NW_COMPONENT(XPBar)
public:
    static constexpr float kFillSeconds = 0.3f;
    /// Shown as the reward once the last level is passed, when no level is left to pay anything.
    static constexpr const char* kNoRewardText = "MAX";

    /// Refreshes the texts and animates the bar towards the progress.
    void UpdateUI();
    /// The text the reward shows for that progress: the next level's first amount, else kNoRewardText.
    static std::string RewardText(const Reward& reward);

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Ref<Slider> xpSlider;
    Ref<TextLabel> xpText;
    Ref<TextLabel> rewardText;
    Ref<TextLabel> levelText;
    Ref<GameObject> diamondObject;
    Ref<GameObject> diamondGainFeedback;
    float nextBarValue = 0.0f;
    bool hasSetupOnce = false;
    Subscription xpGained;
};

}  // namespace nw
