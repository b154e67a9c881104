/*
 * Turns saved records into running missions and back, matching the two by position in missionSos.
 * Load writes the cleaned values into the assets, and Setup then builds the missions from them and
 * links each to the popup's button of the same index. From then on the missions hold the live
 * progress: they call HasRewardAvailable after changes, and Save reads from them, not from the
 * assets.
 */
#include "MissionManager.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "Mission.h"
#include "MissionNotification.h"
#include "MissionPopup.h"
#include "MissionSO.h"
#include "platform/Debug.h"

namespace nw {

namespace {

std::shared_ptr<Mission> CreateMission(MissionType type, MissionManager& manager) {
    switch (type) {
        case MissionType::MafiaGuysAmount:
            return std::make_shared<MafiaGuysAmount>(manager);
        case MissionType::UndergroundStorageCapacity:
            return std::make_shared<UndergroundStorageCapacity>(manager);
        case MissionType::MoneyLaunderingAmount:
            return std::make_shared<MoneyLaunderingAmount>(manager);
    }
    // Reached by a type outside the cases above; the plain mission made here subscribes to no
    // event.
    return std::make_shared<Mission>(manager);
}

/// Progress that cannot count towards a target starts from 0 again.
float SoundProgress(float value, std::size_t index) {
    if (!std::isfinite(value)) {
        Debug::LogWarning(fmt::format("Saved mission {}: progress is not a finite number; set to 0", index));
        return 0.0f;
    }
    if (value < 0.0f) {
        Debug::LogWarning(fmt::format("Saved mission {}: progress {} is negative; set to 0", index, value));
        return 0.0f;
    }
    return value;
}

}  // namespace

void MissionManager::VisitFields(FieldVisitor& v) {
    v("missionSos", missionSos, {.maxLength = 1024});
}

void MissionManager::Load(const MissionsInfo& info) {
    const auto& saved = info.missionsInfosToSaves;
    if (saved.size() > missionSos.size()) {
        Debug::LogWarning(
            fmt::format("Saved missions: {} entries for {} missions; the extra ones are dropped",
                        saved.size(), missionSos.size()));
    }
    for (std::size_t i = 0; i < missionSos.size(); ++i) {
        MissionSO* so = missionSos[i].get();
        if (so == nullptr) continue;
        so->ResetValues();
        // Missions past the end of the record keep what the reset gave them: with three saved
        // entries and five missions, indices 3 and 4 start that way.
        if (i >= saved.size()) continue;
        so->missionLevel = saved[i].missionLevel;
        // Only the lower bound is checked here; a level above the ladder is handled in
        // Mission::InitialSetup, which knows the highest level.
        if (so->missionLevel < 0) {
            Debug::LogWarning(
                fmt::format("Saved mission {}: level {} is negative; set to 0", i, so->missionLevel));
            so->missionLevel = 0;
        }
        so->currentValueToTarget = SoundProgress(saved[i].currentValueToTarget, i);
        so->missionComplete = saved[i].missionComplete;
    }
    Setup();
}

void MissionManager::Setup() {
    // Setup can run again after another Load. Dropping the old missions also ends their
    // subscriptions, so an event does not reach both the old and the new set.
    missions.clear();
    MissionPopup* popup = MissionPopup::Instance();
    for (std::size_t i = 0; i < missionSos.size(); ++i) {
        const std::shared_ptr<MissionSO>& so = missionSos[i];
        // A missing asset keeps its place, so the saved entries of the others stay theirs.
        if (!so)
            Debug::LogWarning(fmt::format("MissionManager: mission {} has no asset; it shows nothing", i));
        std::shared_ptr<Mission> mission =
            so ? CreateMission(so->missionType, *this) : std::make_shared<Mission>(*this);
        missions.push_back(mission);
        mission->InitialSetup(so);
        if (popup != nullptr) popup->CreateButtons(static_cast<int>(i), mission);
    }
    // Has to follow the loop, because claim-all looks at the missions through their buttons, which
    // are linked only by then.
    HasRewardAvailable();
}

bool MissionManager::HasRewardAvailable() {
    bool waiting = false;
    for (const auto& mission : missions) waiting = waiting || mission->Claimable();
    if (MissionNotification* notification = MissionNotification::Instance())
        notification->ToggleNotification(waiting);
    if (MissionPopup* popup = MissionPopup::Instance()) popup->ToggleClaimAll();
    return waiting;
}

MissionsInfo MissionManager::Save() const {
    MissionsInfo info;
    info.missionsInfosToSaves.reserve(missions.size());
    // Every mission writes an entry, even one without an asset, so index i here is index i again
    // in Load. Before Setup has run the list is empty, and so is the record.
    for (const auto& mission : missions)
        info.missionsInfosToSaves.push_back(
            {mission->missionLevel, mission->currentValueToTarget, mission->missionComplete});
    return info;
}

void MissionManager::OnDestroy() {
    // The missions' subscriptions go with them.
    missions.clear();
}

}  // namespace nw
