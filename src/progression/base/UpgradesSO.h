#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/BalancingParameters.h"
#include "core/base/ConsumableType.h"
#include "core/base/CurveCalculator.h"
#include "platform/FieldVisitor.h"
#include "progression/base/UpgradeType.h"

namespace nw {

/// One kind of improvement of a line, with its value by level.
struct Upgrade {
    std::string name;
    UpgradeType type = UpgradeType::Speed;
    /// Shown after the value, e.g. "%".
    std::string aditionalValueText;
    BalancingParameters balancingParameters;
    std::vector<float> values;

    void VisitFields(FieldVisitor& v) {
        v("name", name, {.maxLength = 256});
        v("type", type);
        v("aditionalValueText", aditionalValueText, {.maxLength = 64});
        v("balancingParameters", balancingParameters);
        v("values", values, {.maxLength = kMaxTableEntries});
    }
};

/// An upgrade line: its currency, its price by level and the improvements it carries.
struct UpgradesInfo {
    std::string name;
    std::string description;
    /// Sprite names, one per band of five levels.
    std::vector<std::string> icons;
    ConsumableType consumableType = ConsumableType::SilverCoin;
    BalancingParameters balancingParameters;
    /// Entry L is the price of going from level L to L + 1; the last entry is never paid.
    std::vector<std::int32_t> price;
    bool onlyShowFirstUpgradeInfo = false;
    std::vector<Upgrade> upgrades;

    /// The first improvement of that type; null when the line carries none.
    const Upgrade* GetUpgrade(UpgradeType type) const;
    Upgrade* GetUpgrade(UpgradeType type);

    void VisitFields(FieldVisitor& v) {
        v("name", name, {.maxLength = 256});
        v("description", description, {.maxLength = 4096});
        v("icons", icons, {.maxLength = 64});
        v("consumableType", consumableType);
        v("balancingParameters", balancingParameters);
        v("price", price, {.maxLength = kMaxTableEntries});
        v("onlyShowFirstUpgradeInfo", onlyShowFirstUpgradeInfo);
        v("upgrades", upgrades, {.maxLength = 32});
    }
};

/// The data of one upgrade line. Its tables hold at least two prices and, per improvement, at least
/// as many values as prices.
class UpgradesSO : public CurveCalculator {
    NW_ASSET(UpgradesSO)
public:
    UpgradesInfo upgradesInfo;

    /// Prices are always whole numbers; each improvement's values are whole or two-decimal as its
    /// parameters' roundToInt says.
    void Calculate() override;
    /// Logs stored tables that break the rules above; readers must still check their indices.
    void OnLoaded() override;

    void VisitFields(FieldVisitor& v) override;

protected:
    /// The broken table rules of the stored tables, one line each ("field: what").
    virtual std::vector<std::string> TableProblems() const;
};

}  // namespace nw
