/*
 * Hands the base layer's component and asset classes to the type registry; component classes go
 * through RegisterComponent and asset classes through RegisterAsset, one call per class.
 */
#include "BaseTypes.h"

#include "AreaInfo.h"
#include "ConsumableManager.h"
#include "CurveSO.h"
#include "GainsSO.h"
#include "Library.h"
#include "PlayerDataSO.h"
#include "WorkSpotsValues.h"
#include "platform/TypeRegistry.h"

namespace nw {

void RegisterBaseTypes(TypeRegistry& types) {
    types.RegisterComponent<ConsumableManager>();
    types.RegisterComponent<Library>();
    types.RegisterAsset<CurveSO>();
    types.RegisterAsset<PlayerDataSO>();
    types.RegisterAsset<GainsSO>();
    types.RegisterAsset<WorkSpotsValues>();
    types.RegisterAsset<AreaInfo>();
}

}  // namespace nw
