/*
 * Checks LocalDateTime::Format and LocalDateTime::Parse, first against fixed texts and then
 * against each other. Their results can depend on the process time zone, so the formatting,
 * parsing and round-trip tests hold a ScopedTimeZone while they run. Expected instants come from
 * Utc, which ignores TZ, so a wrong zone shows up as a mismatch. The rejection test runs in
 * whatever zone the process already has, because malformed text must fail in any of them.
 */
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/LocalDateTime.h"

namespace nw {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// Sets the process time zone for one test (POSIX TZ rules, so no tz database is needed).
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        // The value is copied into a string before setenv runs, since the pointer from getenv may
        // go stale once the environment changes.
        if (const char* old = std::getenv("TZ")) saved_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    // Scopes may be nested: destructors run in reverse order, so an inner one puts back the outer
    // one's zone. The tzset call makes the C library reread TZ after the change.
    ~ScopedTimeZone() {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    // Empty means TZ was not set at all, which is different from set to an empty string; the
    // destructor unsets it in that case.
    std::optional<std::string> saved_;
};

// POSIX counts offsets west of Greenwich as positive, so "CET-1" is one hour ahead of UTC. Summer
// time runs from the last Sunday of March to the last Sunday of October.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kStJohns = "NST3:30NDT,M3.2.0,M11.1.0";  // -03:30 / -02:30
constexpr const char* kKolkata = "IST-5:30";
constexpr const char* kOddSeconds = "LMT-0:19:32";  // a historical offset with seconds

system_clock::time_point Utc(year_month_day date, seconds timeOfDay) {
    return system_clock::time_point(sys_days(date) + timeOfDay);
}

TEST(LocalDateTimeTest, FormatsLocalTimeWithItsOffset) {
    ScopedTimeZone zone(kBerlin);
    EXPECT_EQ(LocalDateTime::Format(Utc(2026y / 12 / 22, 21h + 42min + 36s)), "2026-12-22T22:42:36+01:00");
    EXPECT_EQ(LocalDateTime::Format(Utc(2026y / 7 / 1, 12h)), "2026-07-01T14:00:00+02:00");
    // A fraction is cut off, not rounded: 999 ms past the second still prints 36 minutes' worth of
    // nothing more than 14:00:00.
    EXPECT_EQ(LocalDateTime::Format(Utc(2026y / 7 / 1, 12h) + 999ms), "2026-07-01T14:00:00+02:00");
    {
        ScopedTimeZone utc("UTC0");
        EXPECT_EQ(LocalDateTime::Format(Utc(1970y / 1 / 1, 0s)), "1970-01-01T00:00:00+00:00");
    }
    {
        ScopedTimeZone newfoundland(kStJohns);
        EXPECT_EQ(LocalDateTime::Format(Utc(2026y / 1 / 10, 12h)), "2026-01-10T08:30:00-03:30");
    }
}

TEST(LocalDateTimeTest, ParsesOffsetsZuluAndLocalTime) {
    ScopedTimeZone zone(kBerlin);
    const auto expected = Utc(2026y / 12 / 22, 21h + 42min + 36s);
    EXPECT_EQ(LocalDateTime::Parse("2026-12-22T22:42:36+01:00"), expected);
    EXPECT_EQ(LocalDateTime::Parse("2026-12-22T21:42:36Z"), expected);
    // The offset is subtracted from the written time: 18:12:36 minus -03:30 is 21:42:36 UTC.
    EXPECT_EQ(LocalDateTime::Parse("2026-12-22T18:12:36-03:30"), expected);
    EXPECT_EQ(LocalDateTime::Parse("2026-12-22T22:42:36"), expected);                 // local: Berlin winter
    EXPECT_EQ(LocalDateTime::Parse("2026-07-01T14:00:00"), Utc(2026y / 7 / 1, 12h));  // Berlin summer
    // Offsets may carry seconds: 22:02:08 minus 00:19:32 is 21:42:36.
    EXPECT_EQ(LocalDateTime::Parse("2026-12-22T22:02:08+00:19:32"), expected);
}

TEST(LocalDateTimeTest, RoundTripIsExactToTheSecondInEveryZone) {
    for (const char* tz : {"UTC0", kBerlin, kStJohns, kKolkata, kOddSeconds}) {
        ScopedTimeZone zone(tz);
        // Every 7 h 13 min 17.25 s over four years: crosses DST changes in both directions.
        const auto step = 7h + 13min + 17s + 250ms;
        for (auto t = Utc(2024y / 1 / 1, 0s); t < Utc(2028y / 1 / 1, 0s); t += step) {
            const std::string text = LocalDateTime::Format(t);
            const auto back = LocalDateTime::Parse(text);
            ASSERT_TRUE(back.has_value()) << tz << " " << text;
            // Format drops the quarter seconds that the step builds up, so the parsed value is
            // compared with the floor of t.
            ASSERT_EQ(*back, floor<seconds>(t)) << tz << " " << text;
        }
    }
}

TEST(LocalDateTimeTest, RejectsUnreadableTexts) {
    // The text has 20 characters; the explicit length of 21 keeps the trailing NUL, which the
    // plain C string constructor would lose.
    const std::string withNul("2026-12-22T22:42:36Z\0", 21);
    for (std::string_view text : {
             std::string_view(""),
             std::string_view("garbage"),
             std::string_view("2026-12-22"),
             std::string_view("2026-12-22T22:42"),
             std::string_view("2026-13-01T00:00:00Z"),
             std::string_view("2026-00-10T00:00:00Z"),
             std::string_view("2026-12-32T00:00:00Z"),
             std::string_view("2026-12-00T00:00:00Z"),
             std::string_view("2026-02-29T00:00:00Z"),
             std::string_view("2026-04-31T00:00:00Z"),
             std::string_view("2026-12-22T25:00:00Z"),
             std::string_view("2026-12-22T24:00:00Z"),
             std::string_view("2026-12-22T23:60:00Z"),
             std::string_view("2026-12-22T23:59:60Z"),
             std::string_view("2026-12-22T22:42:36+01:00x"),
             std::string_view("2026-12-22T22:42:36Zjunk"),
             std::string_view("2026-12-22T22:42:36 "),
             std::string_view(" 2026-12-22T22:42:36"),
             std::string_view("2026-12-22 22:42:36"),
             std::string_view("2026-12-22t22:42:36"),
             std::string_view("2026-12-22T22:42:36.500Z"),
             std::string_view("2026-12-22T22:42:36+01"),
             std::string_view("2026-12-22T22:42:36+0100"),
             std::string_view("2026-12-22T22:42:36+1:00"),
             std::string_view("2026-12-22T22:42:36+24:00"),
             std::string_view("2026-12-22T22:42:36+01:60"),
             std::string_view("2026-12-22T22:42:36+01:00:"),
             std::string_view("2026-1-22T22:42:36Z"),
             std::string_view("+2026-12-22T22:42:36Z"),
             std::string_view("2026-12-22T-2:42:36Z"),
             std::string_view(withNul),
         }) {
        EXPECT_EQ(LocalDateTime::Parse(text), std::nullopt) << "accepted: \"" << text << "\"";
    }
    EXPECT_NE(LocalDateTime::Parse("2024-02-29T00:00:00Z"), std::nullopt);  // a real leap day
}

}  // namespace
}  // namespace nw
