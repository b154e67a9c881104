/*
 * Fills and checks the tables of an upgrade line. Calculate derives the price table first and then
 * the values of each improvement from their balancing parameters, while OnLoaded takes the stored
 * tables as they are and changes nothing. Both finish by asking TableProblems, which is virtual,
 * so a derived line that adds rules has them reported on either path. The lookups by type return
 * pointers into the upgrades vector, so they hold only until that vector is resized.
 */
#include "UpgradesSO.h"

#include <fmt/format.h>

#include "platform/Debug.h"

namespace nw {

const Upgrade* UpgradesInfo::GetUpgrade(UpgradeType type) const {
    for (const Upgrade& upgrade : upgrades) {
        if (upgrade.type == type) return &upgrade;
    }
    return nullptr;
}

Upgrade* UpgradesInfo::GetUpgrade(UpgradeType type) {
    for (Upgrade& upgrade : upgrades) {
        if (upgrade.type == type) return &upgrade;
    }
    return nullptr;
}

void UpgradesSO::Calculate() {
    upgradesInfo.price =
        CalculateIntParameters(upgradesInfo.balancingParameters, "upgradesInfo.balancingParameters");
    for (std::size_t i = 0; i < upgradesInfo.upgrades.size(); ++i) {
        Upgrade& upgrade = upgradesInfo.upgrades[i];
        const std::string field = fmt::format("upgradesInfo.upgrades[{}].balancingParameters", i);
        if (!upgrade.balancingParameters.roundToInt) {
            upgrade.values = CalculateFloatParameters(upgrade.balancingParameters, field);
        } else {
            // Whole values are computed as integers and then widened to float, which is exact up
            // to 16,777,216; beyond that a value may land on a neighbouring number.
            const std::vector<std::int32_t> whole =
                CalculateIntParameters(upgrade.balancingParameters, field);
            upgrade.values.assign(whole.begin(), whole.end());
        }
    }
    for (const std::string& problem : TableProblems()) ReportProblem({}, problem);
}

void UpgradesSO::OnLoaded() {
    for (const std::string& problem : TableProblems())
        Debug::LogWarning(fmt::format("{}: {}", name, problem));
}

std::vector<std::string> UpgradesSO::TableProblems() const {
    std::vector<std::string> problems;
    const std::size_t prices = upgradesInfo.price.size();
    if (prices < 2)
        problems.push_back(fmt::format("upgradesInfo.price: {} entries, a line needs at least 2", prices));
    for (std::size_t i = 0; i < upgradesInfo.upgrades.size(); ++i) {
        const std::size_t values = upgradesInfo.upgrades[i].values.size();
        // Surplus values are accepted: for 10 prices, 9 values are reported, 10 or 12 are not.
        if (values < prices) {
            problems.push_back(
                fmt::format("upgradesInfo.upgrades[{}].values: {} entries for {} prices", i, values, prices));
        }
    }
    return problems;
}

void UpgradesSO::VisitFields(FieldVisitor& v) {
    CurveCalculator::VisitFields(v);
    v("upgradesInfo", upgradesInfo);
}

}  // namespace nw
