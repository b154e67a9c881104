/*
 * Makes the two service singletons known to the given type registry, one registration per class.
 */
#include "ServiceTypes.h"

#include "AnalyticsManager.h"
#include "AppReview.h"
#include "platform/TypeRegistry.h"

namespace nw {

void RegisterServiceTypes(TypeRegistry& types) {
    types.RegisterComponent<AnalyticsManager>();
    types.RegisterComponent<AppReview>();
}

}  // namespace nw
