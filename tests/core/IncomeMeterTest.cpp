/*
 * Feeds an income meter amounts and clock readings, and checks the sum it reports for the last
 * sixty closed seconds. Amounts join the running second, which counts once Advance moves the clock
 * past it, so the order of Add and Advance decides where money lands.
 */
#include <gtest/gtest.h>

#include "core/base/IncomeMeter.h"

namespace nw {
namespace {

TEST(IncomeMeterTest, CountsTheLastMinuteOfClosedSecondsOnly) {
    IncomeMeter meter;
    meter.Advance(100.0);  // the clock the meter starts on
    meter.Add(10.0);
    meter.Advance(100.5);
    EXPECT_EQ(meter.PerMinute(), 0.0) << "the running second is not counted yet";
    meter.Advance(101.0);
    EXPECT_EQ(meter.PerMinute(), 10.0);
    meter.Add(5.0);
    meter.Advance(102.2);
    EXPECT_EQ(meter.PerMinute(), 15.0);
    EXPECT_EQ(meter.ClosedSeconds(), 2);
    meter.Advance(160.9);
    EXPECT_EQ(meter.PerMinute(), 15.0);
    // The 10 coins closed at 101 drop out sixty seconds later; the 5 follow at 162.
    meter.Advance(161.0);
    EXPECT_EQ(meter.PerMinute(), 5.0) << "the first second left the minute";
    meter.Advance(162.0);
    EXPECT_EQ(meter.PerMinute(), 0.0);
}

TEST(IncomeMeterTest, ALongPauseOrAClockThatGoesBackLeavesOnlyWhatCameInSince) {
    IncomeMeter meter;
    meter.Advance(0.0);
    for (int second = 0; second < 30; ++second) {
        meter.Add(1.0);
        meter.Advance(second + 1.0);
    }
    EXPECT_EQ(meter.PerMinute(), 30.0);
    meter.Add(7.0);
    meter.Advance(10000.0);
    EXPECT_EQ(meter.PerMinute(), 7.0);

    meter.Add(3.0);
    // A clock that runs backwards empties the meter, including the 3 coins just added.
    meter.Advance(5.0);  // a new run's clock
    EXPECT_EQ(meter.PerMinute(), 0.0);
    EXPECT_EQ(meter.ClosedSeconds(), 0);
    meter.Add(2.0);
    meter.Advance(6.0);
    EXPECT_EQ(meter.PerMinute(), 2.0);
}

}  // namespace
}  // namespace nw
