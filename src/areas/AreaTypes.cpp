#include "AreaTypes.h"

#include "Area.h"
#include "AreaBuilder.h"
#include "AreaManager.h"
#include "BuildRegion.h"
#include "BuyAreaButton.h"
#include "BuyNewPyramid.h"
#include "PyramidLayers.h"
#include "platform/TypeRegistry.h"

namespace nw {

void RegisterAreaTypes(TypeRegistry& types) {
    types.RegisterComponent<Area>();
    types.RegisterComponent<AreaManager>();
    types.RegisterComponent<AreaBuilder>();
    types.RegisterComponent<BuildRegion>();
    types.RegisterComponent<BuyAreaButton>();
    types.RegisterComponent<BuyNewPyramid>();
    types.RegisterComponent<PyramidLayers>();
}

}  // namespace nw
