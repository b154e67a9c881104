/*
 * Enters the area, builder, building-site, purchase-button and pyramid components in the given
 * registry with one call and keeps no state. Each class is passed as a template argument, so its
 * header is included here; a forward declaration would not do for the registration.
 */
#include "AreaTypes.h"

#include "Area.h"
#include "AreaBuilder.h"
#include "AreaManager.h"
#include "BuildRegion.h"
#include "BuildRegionArea.h"
#include "BuildRegionBlocks.h"
#include "BuyAreaButton.h"
#include "BuyNewPyramid.h"
#include "Padlock.h"
#include "PyramidLayers.h"
#include "PyramidTop.h"
#include "platform/TypeRegistry.h"

namespace nw {

void RegisterAreaTypes(TypeRegistry& types) {
    types.RegisterComponent<Area>();
    types.RegisterComponent<AreaManager>();
    types.RegisterComponent<AreaBuilder>();
    types.RegisterComponent<BuildRegion>();
    types.RegisterComponent<BuildRegionArea>();
    types.RegisterComponent<BuildRegionBlocks>();
    types.RegisterComponent<BuyAreaButton>();
    types.RegisterComponent<BuyNewPyramid>();
    types.RegisterComponent<Padlock>();
    types.RegisterComponent<PyramidLayers>();
    types.RegisterComponent<PyramidTop>();
}

}  // namespace nw
