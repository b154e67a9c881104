#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/BalancingParameters.h"
#include "core/base/CurveSO.h"
#include "platform/Asset.h"

namespace nw {

/// Base of the configuration assets whose tables are generated from balancing parameters. The
/// generators run only in the designers' tools; play reads the stored tables.
class CurveCalculator : public Asset {
public:
    std::shared_ptr<CurveSO> curveSO;
    // The intermediate values of the last entry computed, kept for the designers to inspect.
    float evaluateValue = 0.0f;
    float sumFactor = 0.0f;
    float finalValueRaw = 0.0f;
    float finalValueRounded = 0.0f;
    float remainder = 0.0f;

    /// Regenerates the asset's tables from its parameters.
    virtual void Calculate() {}

    /// The whole-number table: each sample truncated, then rounded up to a multiple of roundFactor.
    /// `field` names the parameters in log lines.
    std::vector<std::int32_t> CalculateIntParameters(const BalancingParameters& p,
                                                     std::string_view field = {});
    /// The two-decimal table: each sample rounded to hundredths, halves to even.
    std::vector<float> CalculateFloatParameters(const BalancingParameters& p, std::string_view field = {});

    /// Every fallback taken and every broken rule met since the last ClearProblems, one line each
    /// ("field: what"); each was logged too. The designers' tool refuses to store such tables.
    const std::vector<std::string>& Problems() const { return problems_; }
    void ClearProblems() { problems_.clear(); }

    void VisitFields(FieldVisitor& v) override;

protected:
    /// Logs a warning naming the asset and keeps the line for Problems().
    void ReportProblem(std::string_view field, std::string_view message);

private:
    struct Sampling;
    Sampling Prepare(const BalancingParameters& p, std::string_view field);

    std::vector<std::string> problems_;
};

}  // namespace nw
