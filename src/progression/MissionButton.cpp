/*
 * Draws a mission's state into the labels, bar and stars of one list entry and passes taps on to
 * the mission. Setup stores a weak link, so each later call locks it first and does nothing once
 * the mission is gone. A tap runs Claim, which calls the mission's ReceiveReward, and that calls
 * back into Animate; the full redraw then follows when the star's animation has ended.
 */
#include "MissionButton.h"

#include <cstddef>
#include <string_view>

#include <fmt/format.h>

#include "Mission.h"
#include "MissionSO.h"
#include "core/base/NumberFormatter.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Slider.h"
#include "platform/TextLabel.h"
#include "platform/Tweens.h"

namespace nw {

namespace {

void SetText(const Ref<TextLabel>& label, std::string text) {
    if (TextLabel* shown = label.Get()) shown->text = std::move(text);
}

void ShowRange(const std::vector<Ref<GameObject>>& objects, int count) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (GameObject* object = objects[i].Get()) object->SetActive(static_cast<int>(i) < count);
    }
}

}  // namespace

void MissionButton::VisitFields(FieldVisitor& v) {
    v("title", title);
    v("description", description);
    v("rewardAmount", rewardAmount);
    v("rewardAmount2", rewardAmount2);
    v("progressBar", progressBar);
    v("icon", icon);
    v("button", button);
    v("maxed", maxed);
    v("lockedReward", lockedReward);
    v("stars", stars, {.maxLength = 64});
    v("startBackground", startBackground, {.maxLength = 64});
}

void MissionButton::Setup(const std::shared_ptr<Mission>& mission) {
    myMission = mission;
    if (Button* claim = button.Get())
        claimSubscription = claim->onClick.Subscribe(*this, [this] { Claim(); });
    UpdateUI();
}

std::string MissionButton::DescriptionText(const std::string& description, float target) {
    static constexpr std::string_view kTarget = "{0}";
    const std::string value = NumberFormatter::Format(target, NumberFormat::Value);
    std::string text = description;
    // The search goes on behind the inserted value, so inserted text is not scanned again and
    // every pass moves forward. A marker at position 8 replaced by a four-character value resumes
    // at 12.
    for (std::size_t at = text.find(kTarget); at != std::string::npos;
         at = text.find(kTarget, at + value.size()))
        text.replace(at, kTarget.size(), value);
    return text;
}

int MissionButton::EarnedStars(const Mission& mission) {
    // Levels count from 0, so a level of 1 means one claim. On completion the level stays at the
    // top index instead of climbing, and the last star has to be added: with three levels, 2 + 1
    // gives 3.
    return mission.missionComplete ? mission.missionLevel + 1 : mission.missionLevel;
}

void MissionButton::UpdateUI() {
    const std::shared_ptr<Mission> mission = myMission.lock();
    if (!mission || !mission->missionSO) return;
    const MissionSO& so = *mission->missionSO;
    const float rate = mission->CompletionRate();
    SetText(title, so.missionName);
    SetText(description, DescriptionText(so.description, mission->Target()));
    const std::string reward = fmt::format("{} XP", mission->Reward());
    SetText(rewardAmount, reward);
    SetText(rewardAmount2, reward);
    if (Image* shown = icon.Get()) shown->sprite = so.icon;
    if (Slider* bar = progressBar.Get()) bar->SetValue(rate);
    const bool reached = rate >= 1.0f;
    if (Button* claim = button.Get()) claim->interactable = reached && !mission->missionComplete;
    if (GameObject* locked = lockedReward.Get()) locked->SetActive(!reached);
    // The highest level index plus one is the number of levels, so an empty ladder shows no
    // backgrounds.
    ShowRange(startBackground, mission->GetMaxLevel() + 1);
    ShowRange(stars, EarnedStars(*mission));
    if (GameObject* mark = maxed.Get()) mark->SetActive(mission->missionComplete);
}

void MissionButton::Claim() {
    const std::shared_ptr<Mission> mission = myMission.lock();
    // The mission's own state decides here, not the drawn button, which can still look claimable
    // until the redraw after the star's animation. The locked pointer keeps the mission alive
    // during the call.
    if (mission && mission->RewardAvailable()) mission->ReceiveReward();
}

void MissionButton::Animate() {
    const std::shared_ptr<Mission> mission = myMission.lock();
    if (!mission) return;
    // ReceiveReward has already climbed, so the newest star is the last earned one: two stars
    // earned give index 1. Without an object for that star, the redraw happens at once.
    const int index = EarnedStars(*mission) - 1;
    const Ref<GameObject> starRef =
        index >= 0 && index < static_cast<int>(stars.size()) ? stars[index] : nullptr;
    GameObject* star = starRef.Get();
    if (star == nullptr) {
        UpdateUI();
        return;
    }
    Transform& transform = star->GetTransform();
    Tweens& tweens = GetEngine().System<Tweens>();
    // Tweens left from an earlier claim would go on changing the scale set below, so they are
    // ended first.
    tweens.KillTweensOf(&transform);
    transform.SetLocalScale(Vector3(0.0f));
    star->SetActive(true);
    // The star grows from 0 to 2.5 and settles at 1, 0.2 seconds each way. The handle is captured
    // instead of the pointer and resolved again, because the star may be gone by the time the
    // first step ends.
    tweens.DOScale(transform, kStarPopScale, kStarStepSeconds).SetLink(*this).OnComplete([this, starRef] {
        GameObject* popped = starRef.Get();
        if (popped == nullptr) return;
        GetEngine()
            .System<Tweens>()
            .DOScale(popped->GetTransform(), 1.0f, kStarStepSeconds)
            .SetEase(Ease::OutBack)
            .SetLink(*this)
            .OnComplete([this] { UpdateUI(); });
    });
}

void MissionButton::OnDestroy() {
    claimSubscription.Reset();
}

}  // namespace nw
