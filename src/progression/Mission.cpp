/*
 * Runs a mission up its ladder of levels by measuring one counter against the current level's
 * target. InitialSetup copies the loaded progress and, in the derived kinds, then subscribes to an
 * event whose values go through OnProgress into Advance. Advance updates the counter, redraws the
 * linked button and has the manager look for waiting rewards. Claiming pays the level's XP and
 * climbs one level, and the counter keeps its value throughout.
 */
#include "Mission.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "MissionButton.h"
#include "MissionManager.h"
#include "MissionSO.h"
#include "core/base/ConsumableManager.h"
#include "core/base/PlayerProgress.h"
#include "core/base/SavedGame.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Haptics.h"
#include "production/MoneySpots.h"

namespace nw {

Mission::Mission(MissionManager& manager) : manager(&manager) {}

float Mission::Target() const {
    if (!missionSO || missionSO->missionLevels.empty()) return 0.0f;
    // Empty ladders must have returned by here: GetMaxLevel is then -1, and std::clamp needs a
    // lower bound that is not above the upper one.
    const int level = std::clamp(missionLevel, 0, GetMaxLevel());
    return static_cast<float>(missionSO->missionLevels[static_cast<std::size_t>(level)].target);
}

int Mission::Reward() const {
    if (!missionSO || missionSO->missionLevels.empty()) return 0;
    const int level = std::clamp(missionLevel, 0, GetMaxLevel());
    return missionSO->missionLevels[static_cast<std::size_t>(level)].xpReward;
}

float Mission::CompletionRate() const {
    const float target = Target();
    // A target of 0 is reached from the start.
    if (target <= 0.0f) return 1.0f;
    return currentValueToTarget / target;
}

int Mission::GetMaxLevel() const {
    return missionSO ? static_cast<int>(missionSO->missionLevels.size()) - 1 : -1;
}

void Mission::InitialSetup(std::shared_ptr<MissionSO> so) {
    missionSO = std::move(so);
    if (!missionSO) {
        missionComplete = true;
        return;
    }
    missionLevel = missionSO->missionLevel;
    currentValueToTarget = missionSO->currentValueToTarget;
    missionComplete = missionSO->missionComplete;
    // This also catches an empty ladder: level 0 is above -1, so the mission counts as complete
    // and its level stays 0.
    if (missionLevel > GetMaxLevel()) {
        missionComplete = true;
        missionLevel = std::max(GetMaxLevel(), 0);
    }
}

void Mission::UpdateInfos() {
    if (MissionButton* button = myMissionButton.Get()) button->UpdateUI();
}

void Mission::OnProgress(float value) {
    Advance(value, false);
}

void Mission::Advance(float value, bool replace) {
    // Once the last target is reached even a lower total is ignored, so that reward cannot be lost
    // before it is claimed.
    if (StopProgress() || missionComplete) return;
    // A NaN or an infinity would stay in the counter through every later addition, so it is turned
    // away here.
    if (!std::isfinite(value)) {
        Debug::LogWarning(
            fmt::format("Mission {}: progress {} ignored", missionSO ? missionSO->missionName : "", value));
        return;
    }
    currentValueToTarget = replace ? value : currentValueToTarget + value;
    CheckProgress();
    if (MissionManager* owner = manager.Get()) owner->HasRewardAvailable();
}

void Mission::CheckProgress() {
    UpdateInfos();
}

void Mission::ReceiveReward() {
    if (missionComplete || !missionSO) return;
    // Reward() reads the current level, so the XP is paid before the climb. With targets 10 and
    // 25, a counter of 12 stands at 12/25 after the first claim.
    if (PlayerProgress* progress = PlayerProgress::Current()) progress->GainPlayerXP(Reward());
    ++missionLevel;
    if (missionLevel > GetMaxLevel()) {
        missionComplete = true;
        // Keeps the level a valid index: with three levels the last claim goes from 2 to 3 and
        // back to 2, and missionComplete alone tells that from an unclaimed top level.
        missionLevel = std::max(GetMaxLevel(), 0);
    }
    if (MissionButton* button = myMissionButton.Get()) button->Animate();
    MissionManager* owner = manager.Get();
    if (owner == nullptr) return;
    // The badge and claim-all follow every claim, not only the next progress or the popup's closing.
    owner->HasRewardAvailable();
    if (SavedGame::HapticsOn()) owner->GetEngine().GetHaptics().Pulse(HapticType::MediumImpact);
}

void MafiaGuysAmount::InitialSetup(std::shared_ptr<MissionSO> so) {
    Mission::InitialSetup(std::move(so));
    if (MissionManager* owner = manager.Get())
        progressSubscription =
            NegotiationSpot::OnUpgrade.Subscribe(*owner, [this](float v) { OnProgress(v); });
}

void MafiaGuysAmount::OnProgress(float value) {
    Advance(value, true);
}

void UndergroundStorageCapacity::InitialSetup(std::shared_ptr<MissionSO> so) {
    Mission::InitialSetup(std::move(so));
    if (MissionManager* owner = manager.Get())
        progressSubscription = MoneySpot::OnUpgrade.Subscribe(*owner, [this](float v) { OnProgress(v); });
}

void UndergroundStorageCapacity::OnProgress(float value) {
    Advance(value, true);
}

void MoneyLaunderingAmount::InitialSetup(std::shared_ptr<MissionSO> so) {
    Mission::InitialSetup(std::move(so));
    if (MissionManager* owner = manager.Get()) {
        progressSubscription = ConsumableManager::OnMoneyCleaned.Subscribe(
            *owner, [this](double amount) { OnProgress(static_cast<float>(amount)); });
    }
}

}  // namespace nw
