#pragma once

#include <cstdint>

#include "core/base/CurveType.h"
#include "platform/FieldVisitor.h"

namespace nw {

/// The most entries a generated table may have; more is a typing slip, not a design.
inline constexpr std::int32_t kMaxTableEntries = 10000;

/// Describes one generated table: its end values, its length, its rounding and its curve.
struct BalancingParameters {
    float minValue = 0.0f;
    float maxValue = 0.0f;
    std::int32_t divisions = 8;
    std::int32_t roundFactor = 5;
    bool roundToInt = true;
    CurveType curveType = CurveType::Linear;

    void VisitFields(FieldVisitor& v) {
        v("minValue", minValue);
        v("maxValue", maxValue);
        // Too few divisions and a step below 1 are caught by the generator, which names the table.
        v("divisions", divisions, {.max = kMaxTableEntries});
        v("roundFactor", roundFactor);
        v("roundToInt", roundToInt);
        v("curveType", curveType);
    }
};

}  // namespace nw
