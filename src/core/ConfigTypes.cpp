#include "ConfigTypes.h"

#include "core/AreaInfo.h"
#include "core/CurveSO.h"
#include "core/GainsSO.h"
#include "core/PlayerDataSO.h"
#include "core/WorkSpotsValues.h"
#include "platform/TypeRegistry.h"
#include "progression/UpgradesSO.h"
#include "progression/WorkerHireUpgradesSO.h"

namespace nw {

void RegisterConfigTypes(TypeRegistry& types) {
    types.RegisterAsset<CurveSO>();
    types.RegisterAsset<PlayerDataSO>();
    types.RegisterAsset<GainsSO>();
    types.RegisterAsset<WorkSpotsValues>();
    types.RegisterAsset<AreaInfo>();
    types.RegisterAsset<UpgradesSO>();
    types.RegisterAsset<WorkerHireUpgradesSO>();
}

}  // namespace nw
