#pragma once

#include <vector>

#include "platform/FieldVisitor.h"

namespace nw {

/// One point of an AnimationCurve. Tangents are slopes (value per unit of time); an infinite
/// tangent makes the segment a step.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    void VisitFields(FieldVisitor& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
    }
};

/// A designer-drawn curve: cubic Hermite segments between keys sorted by time, held flat before
/// the first key and after the last.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Sorts the keys by time (keys with equal times keep their order) and drops keys whose time
    /// is not finite.
    explicit AnimationCurve(std::vector<Keyframe> keyframes);

    /// Straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    /// Inserts after any keys with the same time. Returns false (and adds nothing) when the key's
    /// time is not finite.
    bool AddKey(Keyframe key);

    /// 0 for an empty curve; NaN t gives the first key's value. Interpolated results beyond the float range
    /// saturate at the largest finite float.
    float Evaluate(float t) const;

    /// Lists `keys`; after a read the keys are put back in time order, so a file may list them in any.
    void VisitFields(FieldVisitor& v);

    /// Kept sorted by time; code that edits it directly must keep that order.
    std::vector<Keyframe> keys;
};

}  // namespace nw
