/*
 * Pins down the exact text the number formatter gives for amounts, durations and unnamed formats,
 * plus one percentage helper. Each test hands a table of cases to ExpectAll, which formats every
 * row and compares the strings. Amounts pass through float before formatting and durations stay
 * double, so the expected digits near a limit differ between the two.
 */
#include "core/base/NumberFormatter.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/base/Utilities.h"

namespace nw {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The flag picks words over letters for units, and a font size of 0 means no size tag.
struct Case {
    double number;
    bool completeString;
    float fontSize;
    const char* expected;
};

// A failed row does not stop the loop, so one run shows every wrong case, and the message names
// its inputs.
void ExpectAll(NumberFormat format, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(NumberFormatter::Format(c.number, format, c.completeString, c.fontSize), c.expected)
            << "number " << c.number << ", complete " << c.completeString << ", font size " << c.fontSize;
    }
}

// Whole numbers show no decimals, others exactly two. The suffix is chosen before rounding, so
// 999.999 reads 1000.00 and not 1K. Negative numbers never get a suffix here, and one that rounds
// to zero loses its minus sign.
TEST(NumberFormatterTest, ValueBelowThousand) {
    ExpectAll(NumberFormat::Value, {
                                       {335, false, 0, "335"},
                                       {0, false, 0, "0"},
                                       {-0.0, false, 0, "0"},
                                       {12.5, false, 0, "12.50"},
                                       {0.5, false, 0, "0.50"},
                                       {999.999, false, 0, "1000.00"},
                                       {2.675, false, 0, "2.67"},  // the float is just below 2.675
                                       {0.125, false, 0, "0.13"},
                                       {-0.125, false, 0, "-0.13"},
                                       {-0.004, false, 0, "0.00"},
                                       {-5, false, 0, "-5"},
                                       {-12.5, false, 0, "-12.50"},
                                       {-1234567, false, 0, "-1234567"},
                                       {335, true, 40, "335"},
                                   });
}

// Three leading digits are kept and the rest is cut, not rounded: 123999 gives 123K. Trailing
// zeros go too, so 12045 is cut to 12.0 and shown as 12K. T is the last suffix; beyond it the
// digits still scale by thousands while the T stays, so 1.23 × 10^15 reads 1.23T.
TEST(NumberFormatterTest, ValueWithSuffix) {
    ExpectAll(NumberFormat::Value,
              {
                  {1000, false, 0, "1K"},
                  {1000.5, false, 0, "1K"},
                  {1200, false, 0, "1.2K"},
                  {1050, false, 0, "1.05K"},
                  {1234, false, 0, "1.23K"},
                  {12045, false, 0, "12K"},
                  {12345, false, 0, "12.3K"},
                  {123999, false, 0, "123K"},
                  {999999, false, 0, "999K"},
                  {1000000, false, 0, "1M"},
                  {1234567, false, 0, "1.23M"},
                  {1e9, false, 0, "1B"},
                  {1.5e12, false, 0, "1.5T"},
                  {1234567890123456, false, 0, "1.23T"},
                  // Taken as a float first: 99 999 999 becomes 10^8, 10^12 falls just short.
                  {99999999, false, 0, "100M"},
                  {1e12, false, 0, "999B"},
                  {1e30, false, 0, "1T"},
                  {3.4e38, false, 0, "339T"},
                  {std::numeric_limits<float>::max(), false, 0, "340T"},
              });
}

// The size tag wraps the suffix alone, leaving the digits at the label's own size. A NaN font size
// must count as no size, or it would end up inside the tag.
TEST(NumberFormatterTest, ValueWordsAndFontSize) {
    ExpectAll(NumberFormat::Value, {
                                       {2500000, true, 0, "2.5Million"},
                                       {1000, true, 0, "1Thousand"},
                                       {12345678901, true, 0, "12.3Billion"},
                                       {5e13, true, 0, "50Trillion"},
                                       {1200, false, 40, "1.2<size=40>K</size>"},
                                       {1200, false, 40.5f, "1.2<size=40.5>K</size>"},
                                       {2500000, true, 40, "2.5<size=40>Million</size>"},
                                       {1200, false, std::numeric_limits<float>::quiet_NaN(), "1.2K"},
                                   });
}

// Non-finite values come out as bare text without a suffix or tag, even when a font size is given.
TEST(NumberFormatterTest, ValueNonFinite) {
    ExpectAll(NumberFormat::Value, {
                                       {kNaN, false, 0, "nan"},
                                       {kInf, false, 40, "inf"},
                                       {-kInf, false, 0, "-inf"},
                                       {1e300, false, 0, "inf"},  // beyond the float range
                                   });
}

// Seconds are rounded up first, so 59.2 becomes 60 and reads 1m. Parts that are zero are left out.
// Days begin only after a full 86400 seconds, which is why that value reads 24h and one second
// more reads 1d 1s. Zero, negative and NaN durations give an empty string.
TEST(NumberFormatterTest, Duration) {
    ExpectAll(NumberFormat::Time, {
                                      {59.2, false, 0, "1m"},
                                      {59, false, 0, "59s"},
                                      {0.1, false, 0, "1s"},
                                      {3599, false, 0, "59m 59s"},
                                      {3600, false, 0, "1h"},
                                      {3661, false, 0, "1h 1m 1s"},
                                      {86400, false, 0, "24h"},
                                      {86401, false, 0, "1d 1s"},
                                      {90000, false, 0, "1d 1h"},
                                      // Durations stay doubles: as a float this would lose the half second.
                                      {1e8 + 0.5, false, 0, "1157d 9h 46m 41s"},
                                      {90000, true, 0, "1 days 1 hours"},
                                      {3661, true, 0, "1 hours 1 minutes 1 seconds"},
                                      {120, true, 0, "2 minutes"},
                                      {0, false, 0, ""},
                                      {-0.5, false, 0, ""},
                                      {-90000, true, 0, ""},
                                      {kNaN, false, 0, ""},
                                      {-kInf, false, 0, ""},
                                  });
}

// Both inputs exceed a 64-bit count of seconds, so they are held at its maximum and give the same
// text.
TEST(NumberFormatterTest, HugeDurationsSaturate) {
    const std::string longest = NumberFormatter::Format(kInf, NumberFormat::Time);
    EXPECT_EQ(longest, "106751991167300d 15h 30m 7s");  // 2^63 - 1 seconds
    EXPECT_EQ(NumberFormatter::Format(1e300, NumberFormat::Time), longest);
}

TEST(NumberFormatterTest, OtherFormatsGiveTheDefaultText) {
    // A value that is neither Value nor Time reaches the fallback, which ignores the word flag and
    // the font size.
    const auto other = static_cast<NumberFormat>(7);
    ExpectAll(other, {
                         {1234567, false, 40, "1234567"},
                         {2.5, true, 0, "2.5"},
                         {0.1, false, 0, "0.1"},
                         {1e20, false, 0, "1e+20"},
                         {kNaN, false, 0, "nan"},
                     });
}

// The result is value × percent / 100, with no clamping: 250 percent of 80 is 200, and a negative
// value stays negative.
TEST(UtilitiesTest, CalculatePercentage) {
    EXPECT_FLOAT_EQ(Utilities::CalculatePercentage(200.0f, 15.0f), 30.0f);
    EXPECT_FLOAT_EQ(Utilities::CalculatePercentage(80.0f, 250.0f), 200.0f);
    EXPECT_FLOAT_EQ(Utilities::CalculatePercentage(-50.0f, 10.0f), -5.0f);
}

}  // namespace
}  // namespace nw
