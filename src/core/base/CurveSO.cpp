/*
 * Looks up a curve by type; the returned pointer points into curvesArray, so changing that array
 * can invalidate it.
 */
#include "CurveSO.h"

namespace nw {

const AnimationCurve* CurveSO::GetCurve(CurveType type) const {
    for (const GeneralCurve& entry : curvesArray) {
        if (entry.curveType == type) return &entry.curve;
    }
    return nullptr;
}

}  // namespace nw
