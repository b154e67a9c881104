#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

/// The one local date-time text form of the game (e.g. the saved `lastLogin`): ISO 8601 local time with
/// its UTC offset, whole seconds, e.g. "2026-12-22T22:42:36+01:00". Independent of the locale.
namespace nw::LocalDateTime {

/// `t` (rounded down to the second) as local time in the machine's time zone, with that zone's offset.
/// For the rare historical offsets that are not whole minutes the offset carries seconds
/// ("+00:19:32"), so that Parse(Format(t)) is always exact. Empty when the time cannot be represented.
std::string Format(std::chrono::system_clock::time_point t);

/// Reads "YYYY-MM-DDTHH:MM:SS" followed by "+HH:MM" / "-HH:MM" (optionally ":SS"), by "Z", or by
/// nothing (then the text is taken as local time of the machine's time zone). nullopt for anything else:
/// empty text, out-of-range fields (month 13, 31 April, hour 24, ...), fractions, trailing characters,
/// and times further from 1970 than the system clock can hold (about 292 years).
std::optional<std::chrono::system_clock::time_point> Parse(std::string_view text);

}  // namespace nw::LocalDateTime
