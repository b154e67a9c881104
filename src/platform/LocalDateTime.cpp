/*
 * Converts between system clock instants and ISO 8601 text with a UTC offset. Format splits the
 * instant into local fields and derives the offset by reading those fields back as if they were
 * UTC. Parse moves one shared position through the text with small readers that report failure,
 * checks the ranges, then takes one of two routes: mktime when no offset follows, or plain
 * calendar arithmetic minus the offset. Both routes end in the same check against the clock's
 * range.
 */
#include "platform/LocalDateTime.h"

#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace nw::LocalDateTime {

namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

// Reads exactly `digits` decimal digits at `pos`, advancing it.
bool ReadNumber(std::string_view text, std::size_t& pos, int digits, int& out) {
    // On failure neither `pos` nor `out` changes. Signs and spaces are refused, since only '0' to
    // '9' pass.
    if (pos + static_cast<std::size_t>(digits) > text.size()) return false;
    int value = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = text[pos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += static_cast<std::size_t>(digits);
    out = value;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

// Seconds since the epoch of a civil date-time taken as UTC (no time zone involved).
std::chrono::sys_seconds CivilToSeconds(const std::chrono::year_month_day& date, int hour, int minute,
                                        int second) {
    return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
           seconds(second);
}

// The clock counts in units far finer than seconds, so it spans only a few centuries: a time outside
// them cannot be read rather than wrapping round to some other time.
std::optional<system_clock::time_point> OnTheClock(seconds sinceEpoch) {
    // Flooring the minimum lands just before what the clock can hold, so one second is added;
    // flooring the maximum already lands inside. Both limits then convert to the clock's finer
    // unit without overflow.
    constexpr auto kEarliest = std::chrono::floor<seconds>(system_clock::duration::min()) + seconds(1);
    constexpr auto kLatest = std::chrono::floor<seconds>(system_clock::duration::max());
    if (sinceEpoch < kEarliest || sinceEpoch > kLatest) return std::nullopt;
    return system_clock::time_point(std::chrono::duration_cast<system_clock::duration>(sinceEpoch));
}

}  // namespace

std::string Format(system_clock::time_point t) {
    // Floor rounds down before 1970 too: half a second before the epoch becomes -1, where a plain
    // cast would give 0.
    const auto whole = std::chrono::floor<seconds>(t);
    const std::time_t time = static_cast<std::time_t>(whole.time_since_epoch().count());
    ::tzset();
    std::tm local{};
    if (::localtime_r(&time, &local) == nullptr) return {};
    // The offset is what the local fields say minus the real instant: exact, and no tm_gmtoff needed.
    std::tm fields = local;
    // timegm may rewrite the struct it is given, so it works on a copy and `local` stays as it
    // will be printed. In a zone one hour ahead, the fields read as UTC lie 3600 s after the
    // instant, so the offset is 3600.
    const long offset = static_cast<long>(::timegm(&fields) - time);
    const long magnitude = std::labs(offset);
    const int year = local.tm_year + 1900;
    if (year < 0 || year > 9999) return {};

    char buffer[48];
    // The sign is printed apart from the magnitude, so offsets under an hour keep it: -1800 gives
    // '-', 1800 / 3600 = 0 and 1800 / 60 % 60 = 30, hence "-00:30".
    int length = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", year,
                               local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                               offset < 0 ? '-' : '+', magnitude / 3600, magnitude / 60 % 60);
    if (magnitude % 60 != 0 && length > 0) {
        length += std::snprintf(buffer + length, sizeof buffer - static_cast<std::size_t>(length), ":%02ld",
                                magnitude % 60);
    }
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::optional<system_clock::time_point> Parse(std::string_view text) {
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The chain stops at the first mismatch, and each successful step leaves `pos` at the start of
    // the next piece.
    if (!ReadNumber(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, day) || !Expect(text, pos, 'T') ||
        !ReadNumber(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, minute) ||
        !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, second)) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // date.ok() knows month lengths and leap years, so 29 February passes only in a leap year. A
    // second of 60 is refused.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;

    if (pos == text.size()) {  // no offset: local time of this machine
        ::tzset();
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        local.tm_isdst = -1;  // let the zone rules decide
        // errno keeps the value of any earlier failure, so it is cleared for the test below to
        // reflect mktime alone.
        errno = 0;
        const std::time_t time = ::mktime(&local);
        if (time == static_cast<std::time_t>(-1) && errno != 0) return std::nullopt;  // -1 may be a real time
        return OnTheClock(seconds(time));
    }

    long offset = 0;
    if (text[pos] == 'Z') {
        ++pos;
    } else if (text[pos] == '+' || text[pos] == '-') {
        const bool negative = text[pos] == '-';
        ++pos;
        int offsetHours = 0, offsetMinutes = 0, offsetSeconds = 0;
        if (!ReadNumber(text, pos, 2, offsetHours) || !Expect(text, pos, ':') ||
            !ReadNumber(text, pos, 2, offsetMinutes)) {
            return std::nullopt;
        }
        // The comma operator steps past the colon before reading, so a ':' without two digits
        // after it fails the whole parse.
        if (pos < text.size() && text[pos] == ':' && (++pos, !ReadNumber(text, pos, 2, offsetSeconds))) {
            return std::nullopt;
        }
        if (offsetHours > 23 || offsetMinutes > 59 || offsetSeconds > 59) return std::nullopt;
        offset = offsetHours * 3600L + offsetMinutes * 60L + offsetSeconds;
        if (negative) offset = -offset;
    } else {
        return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;  // trailing junk
    // Local time is UTC plus the offset, so the offset is subtracted: 22:42:36+01:00 becomes
    // 21:42:36 UTC.
    return OnTheClock(CivilToSeconds(date, hour, minute, second).time_since_epoch() - seconds(offset));
}

}  // namespace nw::LocalDateTime
