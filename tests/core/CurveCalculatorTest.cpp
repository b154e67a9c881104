/*
 * Checks how balancing tables are generated from a minimum, a maximum, a number of entries and a
 * curve, and how the data assets use them. An entry is the curve's blend of minimum and maximum,
 * then either truncated and raised to a multiple of the step or rounded to two decimals. Unusable
 * input does not stop a table: a fallback is taken, a log line written and a problem recorded,
 * both of which build up until cleared. The later tests follow curves and tables into CurveSO,
 * PlayerDataSO and WorkSpotsValues, whose Calculate replaces the generated lists.
 */
#include "core/base/CurveCalculator.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/CurveSO.h"
#include "core/base/PlayerDataSO.h"
#include "core/base/WorkSpotsValues.h"
#include "platform/JsonRecord.h"
#include "platform/LogCapture.h"

namespace nw {
namespace {

class TestCalculator final : public CurveCalculator {
    NW_ASSET(TestCalculator)
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// Left-out arguments mean a step of 5 and the linear curve, which the worked numbers in the tests
// below rely on.
BalancingParameters Params(float min, float max, std::int32_t divisions, std::int32_t roundFactor = 5,
                           CurveType type = CurveType::Linear) {
    BalancingParameters p;
    p.minValue = min;
    p.maxValue = max;
    p.divisions = divisions;
    p.roundFactor = roundFactor;
    p.curveType = type;
    return p;
}

// Linear is the identity; Exponential2 holds 0.5 everywhere, so a sample keeps half of the minimum.
std::shared_ptr<CurveSO> TestCurves() {
    auto curves = std::make_shared<CurveSO>();
    curves->name = "TestCurves";
    curves->curvesArray.push_back({"identity", CurveType::Linear, AnimationCurve::Linear(0, 0, 1, 1)});
    // An entry is min x (1 - f) + max x f. With f fixed at 0.5 all entries of a table are the
    // same, halfway between minimum and maximum.
    curves->curvesArray.push_back(
        {"half", CurveType::Exponential2, AnimationCurve::Linear(0, 0.5f, 1, 0.5f)});
    return curves;
}

class CurveCalculatorTest : public ::testing::Test {
protected:
    CurveCalculatorTest() {
        // The name opens the log lines that the tests search for, as in "Test: price: no curve
        // set".
        calculator.name = "Test";
        calculator.curveSO = TestCurves();
    }

    TestCalculator calculator;
    LogCapture log;
};

struct IntCase {
    float min;
    float max;
    std::int32_t divisions;
    std::int32_t roundFactor;
    std::vector<std::int32_t> table;
};

TEST_F(CurveCalculatorTest, WholeNumberTablesRoundTheTruncatedSampleUpToTheStep) {
    // Entry i of n is sampled at i / (n - 1). 10 to 100 in 4 entries gives steps of 30: 10, 40,
    // 70, 100, multiples of 5 that rounding leaves alone.
    const std::vector<IntCase> cases = {
        {10, 100, 4, 5, {10, 40, 70, 100}},  // exact multiples stay
        {12, 100, 4, 5, {15, 45, 70, 100}},  // 41.33 and 70.67 truncate first
        {41.9f, 41.9f, 2, 5, {45, 45}},      // 41.9 → 41 → 45
        {12, 98, 2, 5, {15, 100}},           // two divisions: minimum and maximum
        {0.5f, 3.7f, 2, 1, {0, 3}},          // a step of 1 only truncates
        {-7, -7, 2, 5, {0, 0}},              // the remainder keeps the sign of the value: -7 + 7
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.min << ".." << c.max << " /" << c.divisions << " step " << c.roundFactor);
        // Rounding goes up, so the last entry can end above the maximum: 98 becomes 100.
        EXPECT_EQ(calculator.CalculateIntParameters(Params(c.min, c.max, c.divisions, c.roundFactor)),
                  c.table);
    }
    // Truncating and rounding are normal work and must not be recorded as problems.
    EXPECT_TRUE(calculator.Problems().empty());
    EXPECT_EQ(log.Count("Test"), 0);
}

TEST_F(CurveCalculatorTest, ScratchFieldsHoldTheLastEntry) {
    // f = 0.5: raw = 5 + 16.5 = 21.5, truncated to 21, plus 4 to reach 25.
    EXPECT_EQ(calculator.CalculateIntParameters(Params(10, 33, 3, 5, CurveType::Exponential2)),
              (std::vector<std::int32_t>{25, 25, 25}));
    EXPECT_EQ(calculator.evaluateValue, 0.5f);
    // This is the minimum's share alone, 10 x (1 - 0.5) = 5, not the whole sum.
    EXPECT_EQ(calculator.sumFactor, 5.0f);
    EXPECT_EQ(calculator.finalValueRaw, 21.0f);
    EXPECT_EQ(calculator.finalValueRounded, 25.0f);
    // The amount added to reach the step, 5 - 21 % 5 = 4, not the modulo itself, which is 1.
    EXPECT_EQ(calculator.remainder, 4.0f);

    // For the last entry f = 1, so the minimum's share is 0 and the raw value is the maximum,
    // 0.125. The float path does not truncate it to a whole number as the integer path does.
    calculator.CalculateFloatParameters(Params(0.125f, 0.125f, 2));
    EXPECT_EQ(calculator.evaluateValue, 1.0f);
    EXPECT_EQ(calculator.sumFactor, 0.0f);
    EXPECT_EQ(calculator.finalValueRaw, 0.125f);
    EXPECT_EQ(calculator.finalValueRounded, 0.12f);
}

TEST_F(CurveCalculatorTest, TwoDecimalTablesRoundHalvesToEven) {
    const std::vector<std::pair<float, float>> cases = {{0.125f, 0.12f},   {0.375f, 0.38f}, {0.625f, 0.62f},
                                                        {-0.125f, -0.12f}, {1.1f, 1.1f},    {2.0f, 2.0f}};
    // 0.125, 0.375 and 0.625 are exact in binary and so real ties: 12.5 goes to 12, 37.5 to 38 and
    // 62.5 to 62 hundredths. 1.1 and 2.0 show that values with two decimals or fewer stay as they
    // are.
    for (const auto& [raw, stored] : cases) {
        const std::vector<float> table = calculator.CalculateFloatParameters(Params(raw, raw, 2));
        EXPECT_EQ(table, (std::vector<float>{stored, stored})) << raw;
    }
    // The step is not used; 2 + 4/24 = 2.1667 keeps two decimals.
    const std::vector<float> speed = calculator.CalculateFloatParameters(Params(2, 6, 25, 5));
    ASSERT_EQ(speed.size(), 25u);
    EXPECT_EQ(speed[1], 2.17f);
    EXPECT_EQ(speed[24], 6.0f);
    EXPECT_TRUE(calculator.Problems().empty());
}

TEST_F(CurveCalculatorTest, MissingCurvesFillTheTableWithTheRoundedMinimum) {
    EXPECT_EQ(calculator.curveSO->GetCurve(CurveType::Log3), nullptr);
    // Without the curve the maximum plays no part, but the minimum is still rounded as usual: 12
    // becomes 15, and 0.125 becomes 0.12 in the float table.
    EXPECT_EQ(calculator.CalculateIntParameters(Params(12, 100, 3, 5, CurveType::Log3), "xp"),
              (std::vector<std::int32_t>{15, 15, 15}));
    EXPECT_EQ(calculator.CalculateFloatParameters(Params(0.125f, 9, 2, 5, CurveType::Log3), "speed"),
              (std::vector<float>{0.12f, 0.12f}));
    EXPECT_TRUE(log.Contains("Test: xp: the curve set 'TestCurves' has no Log3 curve"));
    EXPECT_TRUE(log.Contains("Test: speed: the curve set 'TestCurves' has no Log3 curve"));

    // With no curve set at all the same fallback applies, under a message of its own.
    calculator.curveSO.reset();
    EXPECT_EQ(calculator.CalculateIntParameters(Params(12, 100, 2), "price"),
              (std::vector<std::int32_t>{15, 15}));
    EXPECT_TRUE(log.Contains("Test: price: no curve set"));
    // One problem for each of the three calls; nothing is cleared in between.
    EXPECT_EQ(calculator.Problems().size(), 3u);
}

TEST_F(CurveCalculatorTest, BadParametersFallBackWithALogLine) {
    struct Case {
        BalancingParameters p;
        std::size_t entries;
        std::int32_t first;
        const char* logged;
    };
    // Sampling divides by divisions - 1, which is 0 for a single entry, so 2 is the smallest
    // table. Too large a count is cut to kMaxTableEntries, and a step below 1 acts as 1, so 12.7
    // gives 12.
    const std::vector<Case> cases = {
        {Params(10, 100, 1), 2, 10, "divisions 1 is below 2"},
        {Params(10, 100, -5), 2, 10, "divisions -5 is below 2"},
        {Params(10, 100, 50000000), static_cast<std::size_t>(kMaxTableEntries), 10,
         "divisions 50000000 is above"},
        {Params(12.7f, 100, 2, 0), 2, 12, "roundFactor 0 is below 1"},
        {Params(12.7f, 100, 2, -3), 2, 12, "roundFactor -3 is below 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // The log and the problems are emptied for each case, so the one problem counted below
        // belongs to that case.
        log.Clear();
        calculator.ClearProblems();
        const std::vector<std::int32_t> table = calculator.CalculateIntParameters(c.p, "line");
        // This check ends the test on a mismatch, because front and back must not be called on an
        // empty table.
        ASSERT_EQ(table.size(), c.entries);
        EXPECT_EQ(table.front(), c.first);
        // The maximum is reached even when the count was changed, so samples are spread over the
        // corrected count, not the requested one.
        EXPECT_EQ(table.back(), 100);
        EXPECT_TRUE(log.Contains(std::string("Test: line: ") + c.logged));
        EXPECT_EQ(calculator.Problems().size(), 1u);
    }
}

TEST_F(CurveCalculatorTest, OutOfRangeSamplesSaturateAndNaNBecomesZero) {
    // An infinite end value meets a factor of 0 (0 × ∞ is NaN), so it ends as 0 too.
    const std::vector<std::pair<float, std::int32_t>> cases = {
        {3e9f, kIntMax}, {-3e9f, kIntMin}, {kNaN, 0}, {kInf, 0}};
    // 3e9 lies above the 32-bit maximum of 2,147,483,647, and converting such a float to an int is
    // undefined in C++. The entry therefore stops at the nearer limit.
    for (const auto& [value, entry] : cases) {
        calculator.ClearProblems();
        EXPECT_EQ(calculator.CalculateIntParameters(Params(value, value, 2)),
                  (std::vector<std::int32_t>{entry, entry}))
            << value;
        // Both entries are out of range, yet the table records a single problem.
        EXPECT_EQ(calculator.Problems().size(), 1u) << value;
        EXPECT_TRUE(std::isfinite(calculator.finalValueRaw)) << value;
    }
    // 1e38 fits a float, whose limit is about 3.4e38, but a hundred times as much does not, and
    // the entry ends at the limit.
    constexpr float kFloatMax = std::numeric_limits<float>::max();
    const std::vector<std::pair<float, float>> floatCases = {
        {1e38f, kFloatMax}, {-1e38f, -kFloatMax}, {kNaN, 0.0f}};
    for (const auto& [value, entry] : floatCases) {
        EXPECT_EQ(calculator.CalculateFloatParameters(Params(value, value, 2)),
                  (std::vector<float>{entry, entry}))
            << value;
        EXPECT_TRUE(std::isfinite(calculator.finalValueRaw) && std::isfinite(calculator.sumFactor)) << value;
    }
    EXPECT_TRUE(log.Contains("were clamped"));
}

TEST(CurveSOTest, GetCurveAnswersTheFirstCurveOfTheType) {
    CurveSO curves;
    curves.curvesArray.push_back({"first", CurveType::Log2, AnimationCurve::Linear(0, 0, 1, 1)});
    curves.curvesArray.push_back({"second", CurveType::Log2, AnimationCurve::Linear(0, 0, 1, 2)});
    ASSERT_NE(curves.GetCurve(CurveType::Log2), nullptr);
    // The answer points into curvesArray itself, so adding or removing curves can leave it
    // dangling.
    EXPECT_EQ(curves.GetCurve(CurveType::Log2), &curves.curvesArray[0].curve);
    EXPECT_EQ(curves.GetCurve(CurveType::Exponential3), nullptr);
}

TEST(CurveSOTest, KeysReadInAnyOrderAreSortedByTime) {
    CurveSO curves;
    const JsonReadResult result = FromJsonText(R"({"curvesArray": [{"curveName": "bent", "curveType": "Log3",
        "curve": {"keys": [{"time": 1.0, "value": 1.0, "inTangent": 0.0, "outTangent": 0.0},
                           {"time": 0.0, "value": 0.0, "inTangent": 0.0, "outTangent": 0.0},
                           {"time": 0.5, "value": 0.8, "inTangent": 0.0, "outTangent": 0.0}]}}]})",
                                               curves, {.strict = true});
    ASSERT_TRUE(result.ok);
    const AnimationCurve* curve = curves.GetCurve(CurveType::Log3);
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->keys.size(), 3u);
    // The text gives the times as 1.0, 0.0, 0.5; the key at 0.5 must have moved from last place to
    // the middle.
    EXPECT_EQ(curve->keys[1].time, 0.5f);
    // At a key's own time the curve gives that key's value, so the zero tangents do not affect
    // these checks.
    EXPECT_EQ(curve->Evaluate(0.5f), 0.8f);
    EXPECT_EQ(curve->Evaluate(1.0f), 1.0f);
}

TEST(PlayerDataSOTest, CalculateGivesEveryLevelOneDiamondReward) {
    PlayerDataSO data;
    data.curveSO = TestCurves();
    // Both tables have 12 entries, so there is a reward for each level.
    data.xpRequirementParameters = Params(50, 8000, 12, 10);
    data.rewardParameters = Params(5, 60, 12, 5);
    // A stale table of another length and currency is replaced as a whole.
    data.playerLevels.resize(40, {7, Reward{{Consumable{3.0, ConsumableType::GoldBar}}}});
    data.Calculate();

    ASSERT_EQ(data.playerLevels.size(), 12u);
    EXPECT_EQ(data.playerLevels.front().xpRequirement, 50);
    EXPECT_EQ(data.playerLevels.back().xpRequirement, 8000);
    EXPECT_EQ(data.playerLevels[1].xpRequirement, 780);  // 50 + 7950 / 11 = 772.7 → 772 → 780
    for (const PlayerLevel& level : data.playerLevels) {
        ASSERT_EQ(level.reward.consumables.size(), 1u);
        EXPECT_EQ(level.reward.consumables[0].type, ConsumableType::Diamond);
    }
    EXPECT_EQ(data.playerLevels.front().reward.consumables[0].value, 5.0);
    // 5 + 55 / 11 = 10, already a multiple of the step.
    EXPECT_EQ(data.playerLevels[1].reward.consumables[0].value, 10.0);  // 10 exactly
    EXPECT_EQ(data.playerLevels.back().reward.consumables[0].value, 60.0);
    EXPECT_TRUE(data.Problems().empty());
}

TEST(PlayerDataSOTest, LevelsBeyondTheRewardTablePayNothing) {
    PlayerDataSO data;
    data.name = "PlayerData";
    data.curveSO = TestCurves();
    data.xpRequirementParameters = Params(50, 8000, 4, 10);
    // Two rewards, 5 and 60, for four levels: the first two levels receive them, and the last two
    // have none to take.
    data.rewardParameters = Params(5, 60, 2, 5);
    LogCapture log;
    data.Calculate();

    ASSERT_EQ(data.playerLevels.size(), 4u);
    EXPECT_EQ(data.playerLevels[1].reward.consumables[0].value, 60.0);
    // The Diamond entry is still present, with value 0, so consumables[0] can be read on levels
    // past the end of the reward table.
    EXPECT_EQ(data.playerLevels[2].reward.consumables[0].value, 0.0);
    EXPECT_EQ(data.playerLevels[3].reward.consumables[0].type, ConsumableType::Diamond);
    EXPECT_TRUE(log.Contains("PlayerData: rewardParameters.divisions: 2 rewards for 4 levels"));
}

TEST(WorkSpotsValuesTest, CalculateRegeneratesFacilitySpotsAndKeepsBuilders) {
    WorkSpotsValues values;
    values.name = "Spots";
    values.curveSO = TestCurves();
    // The old spots {1, 2} must give way to four computed ones, and the empty list must be filled.
    values.areas.push_back({"first", {{"a", Params(10, 100, 4), {1, 2}}, {"b", Params(12, 98, 2), {}}}});
    // TestCurves has no Log2 curve, so this facility falls back to its minimum, 10 in both
    // entries. The problem is logged with the facility's place in the lists.
    values.areas.push_back({"second", {{"c", Params(10, 100, 2, 5, CurveType::Log2), {}}}});
    // Builders have no balancing parameters here; their spots are entered directly, and Calculate
    // must leave them alone.
    values.builders.push_back({{0, 0, 450}});
    LogCapture log;
    values.Calculate();

    EXPECT_EQ(values.areas[0].facilities[0].spots, (std::vector<std::int32_t>{10, 40, 70, 100}));
    EXPECT_EQ(values.areas[0].facilities[1].spots, (std::vector<std::int32_t>{15, 100}));
    EXPECT_EQ(values.areas[1].facilities[0].spots, (std::vector<std::int32_t>{10, 10}));
    EXPECT_EQ(values.builders[0].spots, (std::vector<std::int32_t>{0, 0, 450}));
    EXPECT_TRUE(log.Contains("Spots: areas[1].facilities[0].balancingParameters: the curve set"));
}

}  // namespace
}  // namespace nw
