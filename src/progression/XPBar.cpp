/*
 * Shows the player's progress to the next level as a bar with texts for XP, reward and level.
 * Start draws it once, and each XP gain after Awake draws it again through the same UpdateUI. The
 * slider's current value serves as the memory of the last state, which is how a level-up is
 * noticed.
 */
#include "XPBar.h"

#include <fmt/format.h>

#include "core/base/PlayerProgress.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Slider.h"
#include "platform/TextLabel.h"
#include "platform/Tweens.h"

namespace nw {

void XPBar::VisitFields(FieldVisitor& v) {
    v("xpSlider", xpSlider);
    v("xpText", xpText);
    v("rewardText", rewardText);
    v("levelText", levelText);
    v("diamondObject", diamondObject);
    v("diamondGainFeedback", diamondGainFeedback);
}

void XPBar::Awake() {
    xpGained = PlayerProgress::SubscribeXPGained(*this, [this] { UpdateUI(); });
}

void XPBar::Start() {
    UpdateUI();
}

void XPBar::OnDestroy() {
    xpGained.Reset();
}

std::string XPBar::RewardText(const Reward& reward) {
    // Guards front(), which needs a non-empty list; only the first consumable is shown.
    if (reward.consumables.empty()) return kNoRewardText;
    // The general form of a float: "5", "12.5", "1e+06".
    return fmt::format("{}", static_cast<float>(reward.consumables.front().value));
}

void XPBar::UpdateUI() {
    const PlayerProgress* progress = PlayerProgress::Current();
    // Without a current player progress the bar keeps what it last showed.
    if (progress == nullptr) return;
    Tweens& tweens = GetEngine().System<Tweens>();
    nextBarValue = progress->GetNextLevelCompletionRatio();
    if (Slider* slider = xpSlider.Get()) {
        // The ratio falls only when a new level begins: from 0.8 to 0.1 the bar jumps to 0, then
        // fills to 0.1.
        if (slider->Value() > nextBarValue) {
            // A level-up: the bar wraps to empty, and the reward pulses once it was ever shown.
            slider->SetValue(0.0f);
            if (GameObject* icon = diamondObject.Get(); icon != nullptr && hasSetupOnce) {
                tweens.KillTweensOf(&icon->GetTransform());
                // Two yoyo loops make one pulse: 0.15 seconds up to 1.5 and 0.15 back.
                tweens.DOScale(icon->GetTransform(), 1.5f, 0.15f).SetLoops(2, LoopType::Yoyo);
            }
        }
        // Gains in quick succession would otherwise leave two fills writing to the same slider.
        tweens.KillTweensOf(slider);
        tweens
            .To([slider] { return slider->Value(); }, [slider](float value) { slider->SetValue(value); },
                nextBarValue, kFillSeconds)
            .SetTarget(slider)
            .SetLink(*slider);
    }
    if (TextLabel* label = xpText.Get()) label->text = progress->GetCurrentXPAsString();
    if (TextLabel* label = rewardText.Get()) label->text = RewardText(progress->GetNextlevelReward());
    // Shows the stored level plus one, so a level of 4 reads "5".
    if (TextLabel* label = levelText.Get()) label->text = fmt::format("{}", progress->Player_Level() + 1);
    // Set last, so the first refresh fills the bar without a pulse.
    hasSetupOnce = true;
}

}  // namespace nw
