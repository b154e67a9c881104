#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/BalancingParameters.h"
#include "core/base/CurveCalculator.h"
#include "platform/FieldVisitor.h"

namespace nw {

/// The generated prices of one facility's worker spots, by spot index.
struct FacilitySpots {
    std::string name;
    BalancingParameters balancingParameters;
    std::vector<std::int32_t> spots;

    void VisitFields(FieldVisitor& v) {
        v("name", name, {.maxLength = 256});
        v("balancingParameters", balancingParameters);
        v("spots", spots, {.maxLength = kMaxTableEntries});
    }
};

struct AreaFacilities {
    std::string name;
    std::vector<FacilitySpots> facilities;

    void VisitFields(FieldVisitor& v) {
        v("name", name, {.maxLength = 256});
        v("facilities", facilities, {.maxLength = 64});
    }
};

/// The prices of the miner facilities' worker spots of one area index, typed in by the designers.
struct BuilderSpots {
    std::vector<std::int32_t> spots;

    void VisitFields(FieldVisitor& v) { v("spots", spots, {.maxLength = kMaxTableEntries}); }
};

/// Prices of worker spots.
class WorkSpotsValues : public CurveCalculator {
    NW_ASSET(WorkSpotsValues)
public:
    std::vector<AreaFacilities> areas;
    std::vector<BuilderSpots> builders;

    /// Regenerates every facility's spot prices; `builders` stays as typed.
    void Calculate() override;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace nw
