/*
 * Checks the seeded number generator behind Random: that equal seeds replay equal sequences, that
 * the exact numbers stay fixed, and that results keep inside the requested bounds. Integer ranges
 * leave out the upper bound while float ranges may return it, and the tests treat the two
 * accordingly. Apart from the default-seeded cases, generators get a fixed seed, so even the
 * statistical checks give the same result on each run.
 */
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Random.h"

namespace nw {
namespace {

std::vector<float> Draws(Random& random, int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) values.push_back(random.Value());
    return values;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    Random a(2026);
    Random b(2026);
    EXPECT_EQ(Draws(a, 100), Draws(b, 100));
    Random c(2027);
    EXPECT_NE(Draws(a, 100), Draws(c, 100));

    Random d;
    const auto first = Draws(d, 10);
    d.Seed(12345);  // the default seed
    EXPECT_EQ(Draws(d, 10), first);
}

// Pinned outputs: a change here means saved games and replays would see other numbers.
TEST(RandomTest, SequenceIsPinnedAcrossStandardLibraries) {
    Random random(42);
    std::array<int, 6> ints{};
    for (int& value : ints) value = random.Range(0, 1000);
    EXPECT_EQ(ints, (std::array<int, 6>{755, 639, 752, 136, 903, 94}));
    // This is the seventh draw from the same generator, so the value also depends on the state the
    // six integer draws leave behind.
    const float f = random.Range(-10.0f, 10.0f);
    EXPECT_EQ(f, 1.49140739f);
}

TEST(RandomTest, FloatRangeStaysInsideTheClosedRange) {
    Random random(7);
    float lowest = 100.0f;
    float highest = -100.0f;
    for (int i = 0; i < 100000; ++i) {
        const float value = random.Range(-2.5f, 7.25f);
        ASSERT_GE(value, -2.5f);
        ASSERT_LE(value, 7.25f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        const float unit = random.Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
    // The range is 9.75 wide, so about 100 of the 100000 draws should fall within 0.01 of either
    // end.
    EXPECT_LT(lowest, -2.49f);
    EXPECT_GT(highest, 7.24f);
}

TEST(RandomTest, IntRangeIsHalfOpenAndEven) {
    Random random(99);
    std::array<int, 6> counts{};
    for (int i = 0; i < 60000; ++i) {
        const int value = random.Range(10, 16);
        ASSERT_GE(value, 10);
        ASSERT_LT(value, 16);
        ++counts[static_cast<std::size_t>(value - 10)];
    }
    // 60000 draws over six values give 10000 each; the standard deviation is about 91, so 600 is a
    // wide margin.
    for (int count : counts) EXPECT_NEAR(count, 10000, 600);

    for (int i = 0; i < 1000; ++i) {
        const int negative = random.Range(-3, -1);
        ASSERT_TRUE(negative == -3 || negative == -2) << negative;
        // The span is 2^32 - 1, more than an int can hold.
        const int wide = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
}

TEST(RandomTest, DegenerateRanges) {
    Random random;
    EXPECT_EQ(random.Range(5, 5), 5);
    // Reversed integer bounds return the first argument, while reversed float bounds below still
    // yield a value between them.
    EXPECT_EQ(random.Range(5, 3), 5);
    EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(random.Range(0.1f, 0.1f), 0.1f);
    for (int i = 0; i < 1000; ++i) {
        const float swapped = random.Range(10.0f, 0.0f);
        ASSERT_GE(swapped, 0.0f);
        ASSERT_LE(swapped, 10.0f);
        const float huge = random.Range(-3.0e38f, 3.0e38f);  // wider than FLT_MAX: no overflow
        ASSERT_GE(huge, -3.0e38f);
        ASSERT_LE(huge, 3.0e38f);
    }
}

}  // namespace
}  // namespace nw
