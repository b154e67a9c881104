#include "AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace nw {

namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

void Normalize(std::vector<Keyframe>& keys) {
    // A NaN time would break the ordering that sorting and lookup rely on.
    std::erase_if(keys, [](const Keyframe& k) { return !std::isfinite(k.time); });
    std::stable_sort(keys.begin(), keys.end(), EarlierThan);
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {
    Normalize(keys);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times have no slope; flat tangents leave a clean step there.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

bool AnimationCurve::AddKey(Keyframe key) {
    if (!std::isfinite(key.time)) return false;
    keys.insert(std::upper_bound(keys.begin(), keys.end(), key, EarlierThan), key);
    return true;
}

void AnimationCurve::VisitFields(FieldVisitor& v) {
    v("keys", keys, {.maxLength = 4096});
    // Writers leave the keys as they are: they are already in order.
    Normalize(keys);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (std::isnan(t) || t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;

    // front < t < back, so the upper bound is an inner key and the segment has a positive length.
    const auto right = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& k0 = *(right - 1);
    const Keyframe& k1 = *right;
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    // Double keeps wide segments (t1 - t0 beyond the float range) and steep tangents from overflowing.
    const double dt = static_cast<double>(k1.time) - k0.time;
    const double s = (static_cast<double>(t) - k0.time) / dt;
    const double s2 = s * s;
    const double s3 = s2 * s;
    const double value = (2.0 * s3 - 3.0 * s2 + 1.0) * k0.value + (s3 - 2.0 * s2 + s) * dt * k0.outTangent +
                         (-2.0 * s3 + 3.0 * s2) * k1.value + (s3 - s2) * dt * k1.inTangent;
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -kMax, kMax));
}

}  // namespace nw
