/*
 * Generates balancing tables by sampling a curve between a minimum and a maximum. Prepare turns
 * the parameters into a usable Sampling, replacing bad settings with fallbacks and reporting each
 * one; the two generators then walk the entries, blending, rounding and clamping. A table is
 * returned even after a problem, so the caller has to look at Problems() to learn of it. The
 * inspection fields are overwritten by each entry and end up describing the last.
 */
#include "CurveCalculator.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/base/Rounding.h"
#include "platform/Debug.h"

namespace nw {

namespace {

// The scratch fields are written to the asset file, which has no room for NaN or infinity.
float Finite(float value) {
    constexpr float kMax = std::numeric_limits<float>::max();
    // std::fmin and std::fmax ignore a NaN operand, so without this test NaN would come out as the
    // largest float.
    if (std::isnan(value)) return 0.0f;
    return std::fmax(-kMax, std::fmin(value, kMax));
}

}  // namespace

// The settings of one run after Prepare has checked them. divisions is then at least 2 and
// roundFactor at least 1, which keeps the division in Factor and the remainder in the integer
// table away from zero.
struct CurveCalculator::Sampling {
    const AnimationCurve* curve = nullptr;
    std::int32_t divisions = 2;
    std::int32_t roundFactor = 1;

    // Step 1 to 3 of both generators; without a curve every entry is the minimum.
    float Factor(std::int32_t index) const {
        if (curve == nullptr) return 0.0f;
        // Dividing by divisions - 1 puts the first entry at 0 and the last at 1: 5 divisions
        // sample 0, 0.25, 0.5, 0.75 and 1.
        const float t = static_cast<float>(index) / static_cast<float>(divisions - 1);
        return curve->Evaluate(t);
    }
    float Raw(const BalancingParameters& p, float f) const {
        // A factor of 0.25 between 10 and 50 gives 7.5 + 12.5 = 20. A curve that leaves the range
        // 0 to 1 takes the entry past the end values.
        return curve == nullptr ? p.minValue : (1.0f - f) * p.minValue + f * p.maxValue;
    }
};

void CurveCalculator::VisitFields(FieldVisitor& v) {
    v("curveSO", curveSO);
    v("evaluateValue", evaluateValue);
    v("sumFactor", sumFactor);
    v("finalValueRaw", finalValueRaw);
    v("finalValueRounded", finalValueRounded);
    v("remainder", remainder);
}

void CurveCalculator::ReportProblem(std::string_view field, std::string_view message) {
    std::string line = field.empty() ? std::string(message) : fmt::format("{}: {}", field, message);
    Debug::LogWarning(fmt::format("{}: {}", name.empty() ? std::string(TypeName()) : name, line));
    // The stored line leaves out the asset name, which only the log adds; it is moved last because
    // the log call still reads it.
    problems_.push_back(std::move(line));
}

CurveCalculator::Sampling CurveCalculator::Prepare(const BalancingParameters& p, std::string_view field) {
    Sampling sampling;
    sampling.divisions = p.divisions;
    if (p.divisions < 2) {
        ReportProblem(field, fmt::format("divisions {} is below 2; the table gets 2 entries", p.divisions));
        sampling.divisions = 2;
    } else if (p.divisions > kMaxTableEntries) {
        ReportProblem(field, fmt::format("divisions {} is above {}; the table gets {} entries", p.divisions,
                                         kMaxTableEntries, kMaxTableEntries));
        sampling.divisions = kMaxTableEntries;
    }
    sampling.roundFactor = p.roundFactor;
    if (p.roundFactor < 1) {
        ReportProblem(field,
                      fmt::format("roundFactor {} is below 1; rounding to whole numbers", p.roundFactor));
        sampling.roundFactor = 1;
    }
    // An empty name is taken as a type the enum does not know, and the curve set is then not
    // searched.
    const std::string_view curveName = EnumName(p.curveType);
    if (!curveSO) {
        ReportProblem(field, "no curve set (curveSO); every entry is the minimum");
    } else if (curveName.empty()) {
        ReportProblem(field, fmt::format("unknown curve type {}; every entry is the minimum",
                                         static_cast<int>(p.curveType)));
    } else {
        sampling.curve = curveSO->GetCurve(p.curveType);
        if (sampling.curve == nullptr) {
            ReportProblem(field, fmt::format("the curve set '{}' has no {} curve; every entry is the minimum",
                                             curveSO->name, curveName));
        }
    }
    return sampling;
}

std::vector<std::int32_t> CurveCalculator::CalculateIntParameters(const BalancingParameters& p,
                                                                  std::string_view field) {
    const Sampling sampling = Prepare(p, field);
    const double step = sampling.roundFactor;
    std::vector<std::int32_t> table;
    table.reserve(static_cast<std::size_t>(sampling.divisions));
    bool outOfRange = false;
    for (std::int32_t i = 0; i < sampling.divisions; ++i) {
        const float f = sampling.Factor(i);
        const float raw = sampling.Raw(p, f);
        const double whole = std::trunc(static_cast<double>(raw));
        double rest = 0.0;
        // An infinite or NaN sample has no remainder; it saturates below.
        if (std::isfinite(whole)) {
            // The distance up to the next multiple: 12 with a step of 5 leaves 2, so the rest is 3
            // and the entry 15.
            rest = step - std::fmod(whole, step);
            // An exact multiple such as 15 gives a rest of one full step, which would push it on
            // to 20.
            if (rest == step) rest = 0.0;
        }
        const double rounded = whole + rest;
        const std::int32_t entry = SaturateToInt32(rounded);
        // Catches saturated values, and NaN as well, since NaN differs from every number.
        if (static_cast<double>(entry) != rounded) outOfRange = true;
        table.push_back(entry);

        evaluateValue = Finite(f);
        sumFactor = Finite((1.0f - f) * p.minValue);
        // The raw value kept here is already truncated; the float table keeps the untruncated one.
        finalValueRaw = Finite(static_cast<float>(whole));
        finalValueRounded = static_cast<float>(entry);
        remainder = static_cast<float>(rest);
    }
    if (outOfRange) ReportProblem(field, "values beyond the 32-bit range (or not numbers) were clamped");
    return table;
}

std::vector<float> CurveCalculator::CalculateFloatParameters(const BalancingParameters& p,
                                                             std::string_view field) {
    // Prepare checks roundFactor too, so a bad one is reported here although this table rounds to
    // hundredths regardless.
    const Sampling sampling = Prepare(p, field);
    std::vector<float> table;
    table.reserve(static_cast<std::size_t>(sampling.divisions));
    bool outOfRange = false;
    for (std::int32_t i = 0; i < sampling.divisions; ++i) {
        const float f = sampling.Factor(i);
        const float raw = sampling.Raw(p, f);
        // 0.125 scales to 12.5, a tie that goes to the even 12 and gives 0.12. Scaling a huge
        // value can overflow to infinity, which the next check clamps.
        float value = static_cast<float>(RoundHalfToEven(raw * 100.0f)) / 100.0f;
        if (!std::isfinite(value)) {
            outOfRange = true;
            value = Finite(value);
        }
        table.push_back(value);

        evaluateValue = Finite(f);
        sumFactor = Finite((1.0f - f) * p.minValue);
        finalValueRaw = Finite(raw);
        finalValueRounded = value;
    }
    if (outOfRange) ReportProblem(field, "values beyond the float range (or not numbers) were clamped");
    return table;
}

}  // namespace nw
