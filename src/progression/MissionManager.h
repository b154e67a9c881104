#pragma once

#include <memory>
#include <vector>

#include "core/base/PlayerData.h"
#include "core/base/Singleton.h"

namespace nw {

class Mission;
class MissionSO;

/// Makes one mission per mission asset, hands their progress to and takes it from the saved record,
/// and says whether a reward waits.
class MissionManager : public Singleton<MissionManager> {
    NW_COMPONENT(MissionManager)
public:
    /// In display and save order.
    std::vector<std::shared_ptr<MissionSO>> missionSos;
    MissionsInfo missionsInfo;

    /// Puts the saved progress into the assets (or starts every mission afresh) and sets the missions up.
    /// Entries past the missions and unsound progress are dropped or cleaned, one log line each.
    void Load(const MissionsInfo& info);
    void Setup();
    /// True when some mission may be claimed; shows the notification and refreshes claim-all.
    bool HasRewardAvailable();
    MissionsInfo Save() const;

    const std::vector<std::shared_ptr<Mission>>& Missions() const { return missions; }

    void VisitFields(FieldVisitor& v) override;
    void OnDestroy() override;

private:
    std::vector<std::shared_ptr<Mission>> missions;
};

}  // namespace nw
