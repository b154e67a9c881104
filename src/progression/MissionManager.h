#pragma once

#include "core/base/PlayerData.h"
#include "core/base/Singleton.h"

namespace nw {

/// Holds mission progress; hands it to and takes it from the saved record.
class MissionManager : public Singleton<MissionManager> {
    NW_COMPONENT(MissionManager)
public:
    void Load(const MissionsInfo& info) { loaded = info; }
    MissionsInfo Save() const { return loaded; }

private:
    MissionsInfo loaded;
};

}  // namespace nw
