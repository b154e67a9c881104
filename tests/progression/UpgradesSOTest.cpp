/*
 * Checks how an upgrade line turns limits and curves into price and value tables, which tables it
 * reports as broken, and how its enum names are read from JSON. The table tests feed limits and a
 * straight curve to Calculate, then read the tables, Problems or the captured log. The other tests
 * need no curve and cover lookup by type, strict reading and the facility names left out of
 * upgrades.
 */
#include "progression/base/UpgradesSO.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/CurveSO.h"
#include "platform/JsonRecord.h"
#include "platform/LogCapture.h"
#include "production/Facility.h"
#include "progression/base/ExcludedFromUpgrades.h"
#include "progression/base/WorkerHireUpgradesSO.h"

namespace nw {
namespace {

// Here `divisions` is the number of table entries, both ends included: 10 to 100 in 4 gives steps
// of 90 / 3 = 30.
BalancingParameters Params(float min, float max, std::int32_t divisions, bool roundToInt = true) {
    BalancingParameters p;
    p.minValue = min;
    p.maxValue = max;
    p.divisions = divisions;
    p.roundToInt = roundToInt;
    return p;
}

// With y equal to x the entries are evenly spaced, so expected tables can be worked out by hand.
std::shared_ptr<CurveSO> LinearCurves() {
    auto curves = std::make_shared<CurveSO>();
    curves->curvesArray.push_back({"identity", CurveType::Linear, AnimationCurve::Linear(0, 0, 1, 1)});
    return curves;
}

Upgrade MakeUpgrade(UpgradeType type, BalancingParameters p) {
    Upgrade upgrade;
    upgrade.type = type;
    upgrade.balancingParameters = p;
    return upgrade;
}

TEST(UpgradesSOTest, CalculateMakesWholePricesAndValuesOfEitherKind) {
    UpgradesSO line;
    line.curveSO = LinearCurves();
    // The price table is whole whatever its own roundToInt says.
    line.upgradesInfo.balancingParameters = Params(10, 100, 4, false);
    // Gains rise from 0 to 300 in steps of 100. Speed is not rounded to whole numbers but still to
    // two decimals: 1.333 becomes 1.33 and 1.667 becomes 1.67.
    line.upgradesInfo.upgrades = {MakeUpgrade(UpgradeType::Gains, Params(0, 300, 4)),
                                  MakeUpgrade(UpgradeType::Speed, Params(1, 2, 4, false))};
    line.Calculate();

    EXPECT_EQ(line.upgradesInfo.price, (std::vector<std::int32_t>{10, 40, 70, 100}));
    EXPECT_EQ(line.upgradesInfo.upgrades[0].values, (std::vector<float>{0, 100, 200, 300}));
    EXPECT_EQ(line.upgradesInfo.upgrades[1].values, (std::vector<float>{1.0f, 1.33f, 1.67f, 2.0f}));
    EXPECT_TRUE(line.Problems().empty());
}

TEST(UpgradesSOTest, TablesThatBreakTheLineRulesAreProblems) {
    WorkerHireUpgradesSO line;
    line.name = "Hire";
    line.curveSO = LinearCurves();
    line.upgradesInfo.balancingParameters = Params(10, 100, 4);
    // Three values against four prices break one rule; the two worker entries below, which
    // Calculate does not resize, break another.
    line.upgradesInfo.upgrades = {MakeUpgrade(UpgradeType::WorkerAmount, Params(100, 1000, 3))};
    line.workersOrder.resize(2);
    LogCapture log;
    line.Calculate();

    ASSERT_EQ(line.Problems().size(), 2u);
    EXPECT_EQ(line.Problems()[0], "upgradesInfo.upgrades[0].values: 3 entries for 4 prices");
    EXPECT_EQ(line.Problems()[1], "workersOrder: 2 entries for 4 prices");

    // The same rules are checked on the stored tables when the game loads the asset.
    log.Clear();
    // Two values do not match one price either, yet only the short price table is expected in the
    // log.
    line.upgradesInfo.price = {10};
    line.upgradesInfo.upgrades[0].values = {1, 2};
    line.workersOrder.resize(1);
    line.OnLoaded();
    EXPECT_TRUE(log.Contains("Hire: upgradesInfo.price: 1 entries, a line needs at least 2"));
    EXPECT_FALSE(log.Contains("values"));
    EXPECT_FALSE(log.Contains("workersOrder"));
}

TEST(UpgradesSOTest, GetUpgradeFindsTheFirstOfItsType) {
    UpgradesInfo info;
    info.upgrades = {MakeUpgrade(UpgradeType::Gains, {}), MakeUpgrade(UpgradeType::Speed, {}),
                     MakeUpgrade(UpgradeType::Speed, {})};
    info.upgrades[1].name = "first speed";
    ASSERT_NE(info.GetUpgrade(UpgradeType::Speed), nullptr);
    EXPECT_EQ(info.GetUpgrade(UpgradeType::Speed)->name, "first speed");
    EXPECT_EQ(info.GetUpgrade(UpgradeType::Frequency), nullptr);
    const UpgradesInfo& readOnly = info;
    // The const overload returns the address of the element itself, so the pointer lasts only
    // while the list keeps its elements in place.
    EXPECT_EQ(readOnly.GetUpgrade(UpgradeType::Gains), &info.upgrades[0]);
}

TEST(UpgradesSOTest, FilesNameTypesAsTheGameSpellsThem) {
    WorkerHireUpgradesSO line;
    const JsonReadResult result = FromJsonText(R"({"upgradesInfo": {"consumableType": "Diamond", "upgrades": [
            {"type": "proccessSpeed"}, {"type": "none"}, {"type": "WorkerAmount"}, {"type": "builderSpeed"}]},
        "workersOrder": [{"type": "Peel"}, {"type": "None"}]})",
                                               line, {.strict = true});
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(line.upgradesInfo.consumableType, ConsumableType::Diamond);
    std::vector<std::int32_t> types;
    for (const Upgrade& upgrade : line.upgradesInfo.upgrades)
        types.push_back(static_cast<std::int32_t>(upgrade.type));
    // These are the enum values behind the spellings, in file order, so renumbering the enum fails
    // here even when the names still match.
    EXPECT_EQ(types, (std::vector<std::int32_t>{10, 8, 9, 16}));
    ASSERT_EQ(line.workersOrder.size(), 2u);
    EXPECT_EQ(line.workersOrder[0].type, WorkerSpawnInfoType::Peel);
    EXPECT_EQ(line.workersOrder[1].type, WorkerSpawnInfoType::None);

    // Strict reading must fail both on the number 17 and on a capital P where the accepted
    // spelling has a small one.
    EXPECT_FALSE(
        FromJsonText(R"({"upgradesInfo": {"upgrades": [{"type": 17}]}})", line, {.strict = true}).ok);
    EXPECT_FALSE(
        FromJsonText(R"({"upgradesInfo": {"upgrades": [{"type": "ProccessSpeed"}]}})", line, {.strict = true})
            .ok);
}

TEST(ExcludedFromUpgradesTest, NamesFacilityTypesThatExist) {
    const auto& facilityNames = EnumNames<Facility::FacilityType>::names;
    // Exclusion is asked by name, so a facility type renamed without its twin in the excluded list
    // fails here.
    for (std::string_view name : EnumNames<ExcludedFromUpgrades>::names) {
        EXPECT_NE(std::find(facilityNames.begin(), facilityNames.end(), name), facilityNames.end()) << name;
        EXPECT_TRUE(IsExcludedFromUpgrades(name)) << name;
    }
    EXPECT_FALSE(IsExcludedFromUpgrades("Facility1"));
    EXPECT_FALSE(IsExcludedFromUpgrades("storage"));
}

}  // namespace
}  // namespace nw
