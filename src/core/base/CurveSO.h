#pragma once

#include <vector>

#include "core/base/CurveType.h"
#include "core/base/GeneralCurve.h"
#include "platform/AnimationCurve.h"
#include "platform/Asset.h"

namespace nw {

/// The curve set that every balancing table samples.
class CurveSO : public Asset {
    NW_ASSET(CurveSO)
public:
    std::vector<GeneralCurve> curvesArray;

    /// The curve of the first entry of that type; null when the set has none.
    const AnimationCurve* GetCurve(CurveType type) const;

    void VisitFields(FieldVisitor& v) override { v("curvesArray", curvesArray, {.maxLength = 64}); }
};

}  // namespace nw
