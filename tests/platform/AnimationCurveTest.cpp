/*
 * Checks evaluation of a keyframe curve: cubic segments shaped by the keys' tangents, constant
 * values outside the keys, and a step where a tangent is not finite. Keys are written as time,
 * value, incoming tangent, outgoing tangent. Further tests cover key order, rejected keys and
 * numbers near the limit of float, where results must stay finite.
 */
#include "platform/AnimationCurve.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace nw {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(AnimationCurveTest, EmptyAndSingleKeyCurvesAreConstant) {
    const AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(empty.Evaluate(kNaN), 0.0f);

    // The tangents 3 and -3 have no effect: with one key there is no segment for them to shape.
    const AnimationCurve single({{2.0f, 7.0f, 3.0f, -3.0f}});
    for (float t : {-kInf, 0.0f, 2.0f, 5.0f, kInf, kNaN}) EXPECT_EQ(single.Evaluate(t), 7.0f) << t;
}

TEST(AnimationCurveTest, PassesThroughEveryKeyAndClampsOutside) {
    const AnimationCurve curve(
        {{0.0f, 1.0f, 0.0f, 5.0f}, {1.0f, -2.0f, 4.0f, -1.0f}, {3.0f, 6.0f, 2.0f, 0.0f}});
    // Compared exactly, so a key's own time must give its stored value without rounding error.
    for (const Keyframe& key : curve.keys) EXPECT_EQ(curve.Evaluate(key.time), key.value) << key.time;

    EXPECT_EQ(curve.Evaluate(-10.0f), 1.0f);
    EXPECT_EQ(curve.Evaluate(-kInf), 1.0f);
    // NaN is neither before nor after a key; it gets the first key's value.
    EXPECT_EQ(curve.Evaluate(kNaN), 1.0f);
    EXPECT_EQ(curve.Evaluate(10.0f), 6.0f);
    EXPECT_EQ(curve.Evaluate(kInf), 6.0f);
}

TEST(AnimationCurveTest, LinearIsAStraightLine) {
    const AnimationCurve line = AnimationCurve::Linear(2.0f, 10.0f, 6.0f, 30.0f);
    // A step of 0.25 is exact in binary, so the loop does reach 6. The slope is (30 - 10) / (6 -
    // 2) = 5.
    for (float t = 2.0f; t <= 6.0f; t += 0.25f)
        EXPECT_NEAR(line.Evaluate(t), 10.0f + 5.0f * (t - 2.0f), 1e-4f) << t;

    // Reversed arguments describe the same line.
    const AnimationCurve reversed = AnimationCurve::Linear(6.0f, 30.0f, 2.0f, 10.0f);
    EXPECT_NEAR(reversed.Evaluate(3.0f), 15.0f, 1e-4f);
}

TEST(AnimationCurveTest, TangentsAreSlopesScaledByTheSegmentLength) {
    // Flat start, slope 8 at the end of a 4-long segment: exactly (t - 10)^2, rising and convex.
    const AnimationCurve curve({{10.0f, 0.0f, 0.0f, 0.0f}, {14.0f, 16.0f, 8.0f, 0.0f}});
    // A quarter of the way along, the end value adds 16 x 0.15625 = 2.5 and the end tangent 8 x 4
    // x -0.046875 = -1.5, which makes 1. Without the factor 4 for the segment length the result
    // would be 2.125.
    EXPECT_NEAR(curve.Evaluate(11.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(12.0f), 4.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(13.0f), 9.0f, 1e-5f);

    float previous = curve.Evaluate(10.0f);
    float previousStep = 0.0f;
    for (float t = 10.1f; t <= 14.0f; t += 0.1f) {
        const float value = curve.Evaluate(t);
        EXPECT_GT(value, previous) << t;
        // Steps may not shrink, as the curve is convex; the small allowance absorbs float rounding
        // in t and in the values.
        EXPECT_GE(value - previous, previousStep - 1e-4f) << t;
        previousStep = value - previous;
        previous = value;
    }
}

TEST(AnimationCurveTest, NonFiniteTangentHoldsTheLeftValue) {
    for (float tangent : {kInf, -kInf, kNaN}) {
        // Either end can cause the step: here the left key's outgoing tangent, below the right
        // key's incoming one.
        const AnimationCurve outStep({{0.0f, 1.0f, 0.0f, tangent}, {2.0f, 5.0f, 0.0f, 0.0f}});
        const AnimationCurve inStep({{0.0f, 1.0f, 0.0f, 0.0f}, {2.0f, 5.0f, tangent, 0.0f}});
        for (const AnimationCurve* curve : {&outStep, &inStep}) {
            EXPECT_EQ(curve->Evaluate(0.5f), 1.0f) << tangent;
            // The left value holds right up to the next key, and the jump happens at that key's
            // own time.
            EXPECT_EQ(curve->Evaluate(1.999f), 1.0f) << tangent;
            EXPECT_EQ(curve->Evaluate(2.0f), 5.0f) << tangent;
        }
    }
}

TEST(AnimationCurveTest, KeysStaySortedAndNonFiniteTimesAreRejected) {
    const AnimationCurve sorted(
        {{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 4.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f, 0.0f}});
    const AnimationCurve shuffled({{2.0f, 1.0f, 0.0f, 0.0f},
                                   {kNaN, 9.0f, 0.0f, 0.0f},
                                   {0.0f, 0.0f, 0.0f, 0.0f},
                                   {1.0f, 4.0f, 0.0f, 0.0f}});
    AnimationCurve added;
    // Added out of order, so AddKey has to insert by time. It returns false for a key it refuses.
    EXPECT_TRUE(added.AddKey({1.0f, 4.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(added.AddKey({2.0f, 1.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(added.AddKey({kInf, 9.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(added.AddKey({0.0f, 0.0f, 0.0f, 0.0f}));

    // The constructor was given four keys and drops the one with a NaN time.
    ASSERT_EQ(shuffled.keys.size(), 3u);
    ASSERT_EQ(added.keys.size(), 3u);
    // Runs half a unit past both ends, so clamping is compared as well as the segments.
    for (float t = -0.5f; t <= 2.5f; t += 0.125f) {
        EXPECT_EQ(shuffled.Evaluate(t), sorted.Evaluate(t)) << t;
        EXPECT_EQ(added.Evaluate(t), sorted.Evaluate(t)) << t;
    }
}

TEST(AnimationCurveTest, ExtremeKeysGiveFiniteResults) {
    // The segment is longer than the float range.
    const AnimationCurve wide = AnimationCurve::Linear(-3e38f, 0.0f, 3e38f, 1.0f);
    // The length is 6e38, above the float maximum of about 3.4e38, so a plain float subtraction
    // would give infinity. Time 0 is the middle, hence 0.5.
    EXPECT_NEAR(wide.Evaluate(0.0f), 0.5f, 1e-6f);

    // Steep tangents on a long segment overshoot far past the float range.
    const AnimationCurve steep({{0.0f, 0.0f, 0.0f, 3e38f}, {1e30f, 0.0f, 3e38f, 0.0f}});
    // At a tenth of the segment the tangents give about 0.072 x 3e38 x 1e30, or 2e67, which is cut
    // to the largest float and not passed on as infinity.
    EXPECT_EQ(steep.Evaluate(1e29f), std::numeric_limits<float>::max());
}

}  // namespace
}  // namespace nw
