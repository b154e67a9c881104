#pragma once

#include <string>

#include "core/base/CurveType.h"
#include "platform/AnimationCurve.h"
#include "platform/FieldVisitor.h"

namespace nw {

/// One named curve of the curve set: maps a position in [0, 1] to a factor, normally 0 to 1.
struct GeneralCurve {
    std::string curveName;
    CurveType curveType = CurveType::Linear;
    AnimationCurve curve;

    void VisitFields(FieldVisitor& v) {
        v("curveName", curveName, {.maxLength = 256});
        v("curveType", curveType);
        v("curve", curve);
    }
};

}  // namespace nw
