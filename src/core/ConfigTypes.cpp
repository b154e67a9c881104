/*
 * Registers seven configuration asset classes with the registry the caller passes in, and keeps no
 * state of its own.
 */
#include "ConfigTypes.h"

#include "core/base/AreaInfo.h"
#include "core/base/CurveSO.h"
#include "core/base/GainsSO.h"
#include "core/base/PlayerDataSO.h"
#include "core/base/WorkSpotsValues.h"
#include "platform/TypeRegistry.h"
#include "progression/UpgradesSO.h"
#include "progression/WorkerHireUpgradesSO.h"

namespace nw {

void RegisterConfigTypes(TypeRegistry& types) {
    // The class is a template argument, so each addition needs its header above as well as a line
    // here.
    types.RegisterAsset<CurveSO>();
    types.RegisterAsset<PlayerDataSO>();
    types.RegisterAsset<GainsSO>();
    types.RegisterAsset<WorkSpotsValues>();
    types.RegisterAsset<AreaInfo>();
    types.RegisterAsset<UpgradesSO>();
    types.RegisterAsset<WorkerHireUpgradesSO>();
}

}  // namespace nw
