/*
 * Prices worker spots by running every facility's own balancing parameters through the inherited
 * curve calculation, and lists the asset's fields.
 */
#include "WorkSpotsValues.h"

#include <fmt/format.h>

namespace nw {

void WorkSpotsValues::Calculate() {
    for (std::size_t a = 0; a < areas.size(); ++a) {
        auto& facilities = areas[a].facilities;
        for (std::size_t f = 0; f < facilities.size(); ++f) {
            // The path carries both indices, so two facilities' parameters stay distinguishable,
            // as in areas[1].facilities[0].balancingParameters.
            facilities[f].spots =
                CalculateIntParameters(facilities[f].balancingParameters,
                                       fmt::format("areas[{}].facilities[{}].balancingParameters", a, f));
        }
    }
}

void WorkSpotsValues::VisitFields(FieldVisitor& v) {
    CurveCalculator::VisitFields(v);
    v("areas", areas, {.maxLength = 64});
    v("builders", builders, {.maxLength = 64});
}

}  // namespace nw
