#include "NumberFormatter.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>

#include <fmt/format.h>

namespace nw {

namespace {

// Big enough for every text below, so a call never touches the heap until the final string.
using Buffer = fmt::basic_memory_buffer<char, 128>;

float ToFloat(double number) {
    // From half an ulp past the largest float on, the value rounds to infinity; say so before the cast.
    constexpr double kOverflow = 0x1.ffffffp127;
    if (number >= kOverflow) return std::numeric_limits<float>::infinity();
    if (number <= -kOverflow) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(number);
}

void AppendBelowThousand(Buffer& out, float v) {
    if (v == 0.0f) v = 0.0f;  // no "-0" on screen
    if (v == std::nearbyint(v)) {
        fmt::format_to(std::back_inserter(out), "{}", v);
        return;
    }
    // Only floats below 2^23 have a fraction, so the hundredths are exact in double. Halves go away
    // from zero, the way prices are usually rounded.
    double hundredths = std::round(static_cast<double>(v) * 100.0);
    if (hundredths == 0.0) hundredths = 0.0;
    fmt::format_to(std::back_inserter(out), "{:.2f}", hundredths / 100.0);
}

// Only the leading digits of the integer part are shown; they are truncated, never rounded.
void AppendMantissa(Buffer& out, std::string_view s) {
    switch (s.size() % 3) {
        case 1:
            out.push_back(s[0]);
            if (s[1] == '0' && s[2] == '0') break;
            out.push_back('.');
            out.push_back(s[1]);
            if (s[2] != '0') out.push_back(s[2]);
            break;
        case 2:
            out.append(s.substr(0, 2));
            if (s[2] != '0') {
                out.push_back('.');
                out.push_back(s[2]);
            }
            break;
        default:
            out.append(s.substr(0, 3));
            break;
    }
}

void AppendSuffixed(Buffer& out, float v, bool completeString, float customFontSize) {
    // v >= 1000 and finite. Beyond 64 bits the float is whole, so "{:.0f}" prints its integer part exactly.
    Buffer bigDigits;
    std::string_view digits;
    const bool fitsInteger = v < 0x1p64f;
    const fmt::format_int smallDigits(fitsInteger ? static_cast<std::uint64_t>(v) : 0u);
    if (fitsInteger) {
        digits = std::string_view(smallDigits.data(), smallDigits.size());
    } else {
        fmt::format_to(std::back_inserter(bigDigits), "{:.0f}", static_cast<double>(v));
        digits = std::string_view(bigDigits.data(), bigDigits.size());
    }
    AppendMantissa(out, digits);

    // v >= 10^k exactly when the integer part has more than k digits, which also sidesteps 1e12
    // not being a float.
    const std::size_t length = digits.size();
    const char* suffix = length > 12  ? (completeString ? "Trillion" : "T")
                         : length > 9 ? (completeString ? "Billion" : "B")
                         : length > 6 ? (completeString ? "Million" : "M")
                                      : (completeString ? "Thousand" : "K");
    if (customFontSize != 0.0f && std::isfinite(customFontSize)) {
        fmt::format_to(std::back_inserter(out), "<size={}>{}</size>", customFontSize, suffix);
    } else {
        out.append(std::string_view(suffix));
    }
}

void AppendValue(Buffer& out, float v, bool completeString, float customFontSize) {
    if (std::isnan(v) || v == std::numeric_limits<float>::infinity()) {
        fmt::format_to(std::back_inserter(out), "{}", v);
    } else if (v < 1000.0f) {
        AppendBelowThousand(out, v);
    } else {
        AppendSuffixed(out, v, completeString, customFontSize);
    }
}

// One "1d " / "1 days " part; the blank after the last part is trimmed at the end.
void AppendUnit(Buffer& out, std::int64_t count, bool completeString, std::string_view word,
                std::string_view letter) {
    fmt::format_to(std::back_inserter(out), "{}{} ", count, completeString ? word : letter);
}

void AppendDuration(Buffer& out, double seconds, bool completeString) {
    if (!(seconds > 0.0)) return;
    // Clamped before the conversion: the cast of 2^63 or more is undefined.
    std::int64_t secs = seconds >= 0x1p63 ? std::numeric_limits<std::int64_t>::max()
                                          : static_cast<std::int64_t>(std::ceil(seconds));

    // Exactly one day still reads as 24h.
    if (secs > 86400) {
        AppendUnit(out, secs / 86400, completeString, " days", "d");
        secs %= 86400;
    }
    if (secs > 3599) AppendUnit(out, secs / 3600, completeString, " hours", "h");
    secs %= 3600;
    if (secs > 59) AppendUnit(out, secs / 60, completeString, " minutes", "m");
    if (secs % 60 > 0) AppendUnit(out, secs % 60, completeString, " seconds", "s");
    if (out.size() > 0) out.resize(out.size() - 1);
}

}  // namespace

std::string NumberFormatter::Format(double number, NumberFormat format, bool completeString,
                                    float customFontSize) {
    Buffer out;
    switch (format) {
        case NumberFormat::Value:
            AppendValue(out, ToFloat(number), completeString, customFontSize);
            break;
        case NumberFormat::Time:
            AppendDuration(out, number, completeString);
            break;
        default:
            fmt::format_to(std::back_inserter(out), "{}", number);
            break;
    }
    return std::string(out.data(), out.size());
}

}  // namespace nw
