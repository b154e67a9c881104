/*
 * Splits text into runs of one colour, size and weight, each marked with its line number.
 * ParseRichText scans once from left to right: TagStacks consumes the tags it knows and reports
 * the style now in force, and RunWriter stores the text between them under that style. Anything in
 * angle brackets that is not a valid tag stays in the text as typed. PlainTextRuns uses the same
 * writer with one fixed style and reads no tags. Every line yields at least one run, even an empty
 * one.
 */
#include "RichText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace nw {

namespace {

// Longer text between angle brackets is never one of our tags, and bounding the search keeps a text
// full of '<' linear.
constexpr std::size_t kLongestTag = 40;
// Caps sizes from tags, since nested percentages could otherwise multiply without bound.
constexpr float kLargestSize = 10000.0f;

struct NamedColor {
    std::string_view name;
    Color color;
};

// "green" is the half-bright shade and "lime" the full one, as in CSS; "grey" and "gray" are the
// same colour.
constexpr std::array<NamedColor, 13> kNamedColors{{
    {"white", {1.0f, 1.0f, 1.0f, 1.0f}},
    {"black", {0.0f, 0.0f, 0.0f, 1.0f}},
    {"red", {1.0f, 0.0f, 0.0f, 1.0f}},
    {"green", {0.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
    {"lime", {0.0f, 1.0f, 0.0f, 1.0f}},
    {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},
    {"yellow", {1.0f, 1.0f, 0.0f, 1.0f}},
    {"orange", {1.0f, 165.0f / 255.0f, 0.0f, 1.0f}},
    {"grey", {128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f}},
    {"gray", {128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f}},
    {"cyan", {0.0f, 1.0f, 1.0f, 1.0f}},
    {"magenta", {1.0f, 0.0f, 1.0f, 1.0f}},
    {"purple", {128.0f / 255.0f, 0.0f, 128.0f / 255.0f, 1.0f}},
}};

// Folds ASCII letters only, so the result does not depend on the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Gives -1 for a character that is not a hex digit; callers must test for it before combining
// digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<Color> ParseColor(std::string_view value) {
    // The length test stops a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        // Only lengths 6 and 8 pass, so the loop below can read digits in pairs without running
        // off the end.
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 1 and is overwritten only by an eight-digit value. "#ff8000" gives 1,
        // 128/255, 0 and alpha 1.
        std::array<float, 4> channels{0.0f, 0.0f, 0.0f, 1.0f};
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int high = HexDigit(hex[i]);
            const int low = HexDigit(hex[i + 1]);
            if (high < 0 || low < 0) return std::nullopt;
            channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    for (const NamedColor& named : kNamedColors) {
        if (EqualsNoCase(value, named.name)) return named.color;
    }
    return std::nullopt;
}

/// A plain decimal number ("12", "0.5"); no signs, exponents or words like "nan".
std::optional<float> ParseNumber(std::string_view text) {
    // The length limit rejects overlong digit strings before any conversion.
    if (text.empty() || text.size() > 12) return std::nullopt;
    int dots = 0;
    int digits = 0;
    for (char c : text) {
        if (c == '.') {
            ++dots;
        } else if (c >= '0' && c <= '9') {
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    // Refuses "1.2.3" and a lone "."; "5." and ".5" still pass.
    if (dots > 1 || digits == 0) return std::nullopt;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must have been consumed, not just a leading part of it.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

struct Style {
    Color color;
    float size = 0.0f;
    bool bold = false;
};

/// Collects runs, merging neighbours of one style on one line.
class RunWriter {
public:
    explicit RunWriter(std::vector<TextRun>& runs) : runs_(runs) {}

    // Empty text adds nothing, so two tags in a row leave no empty run between them.
    void Write(std::string_view text, const Style& style) {
        if (text.empty()) return;
        // While lineHasRun_ is set, the last run belongs to the current line; without this check,
        // text could be merged into the line before.
        if (lineHasRun_) {
            TextRun& last = runs_.back();
            if (last.color == style.color && last.size == style.size && last.bold == style.bold) {
                last.text += text;
                return;
            }
        }
        runs_.push_back(TextRun{std::string(text), style.color, style.size, style.bold, line_});
        lineHasRun_ = true;
    }

    // A line without text gets an empty run in the current style, so a blank line still carries a
    // size. Must be called once for each line, the last included, because it also advances the
    // line number.
    void EndLine(const Style& style) {
        if (!lineHasRun_) runs_.push_back(TextRun{std::string(), style.color, style.size, style.bold, line_});
        ++line_;
        lineHasRun_ = false;
    }

private:
    // Refers to the caller's vector, which must outlive the writer.
    std::vector<TextRun>& runs_;
    int line_ = 0;
    bool lineHasRun_ = false;
};

/// The open tags; each kind stacks on its own.
class TagStacks {
public:
    TagStacks(Color baseColor, float baseSize) : base_{baseColor, baseSize, false} {}

    // The innermost open tag of each kind wins, and the base style fills in for a kind with none
    // open.
    Style Current() const {
        return Style{colors_.empty() ? base_.color : colors_.back(),
                     sizes_.empty() ? base_.size : sizes_.back(), bold_ > 0};
    }

    /// Applies a tag's inside (between the brackets); false when it is not one of ours.
    bool Apply(std::string_view tag) {
        if (EqualsNoCase(tag, "b")) {
            ++bold_;
            return true;
        }
        if (EqualsNoCase(tag, "/b")) {
            // A closing tag with nothing open is still consumed, so it does not show up in the
            // text, and the count cannot go below zero.
            if (bold_ > 0) --bold_;
            return true;
        }
        if (EqualsNoCase(tag, "/color")) {
            if (!colors_.empty()) colors_.pop_back();
            return true;
        }
        if (EqualsNoCase(tag, "/size")) {
            if (!sizes_.empty()) sizes_.pop_back();
            return true;
        }
        if (StartsWithNoCase(tag, "color=")) {
            const std::optional<Color> color = ParseColor(tag.substr(6));
            // Returning false before anything is pushed leaves the stack unchanged, and the caller
            // then shows the tag as text.
            if (!color) return false;
            colors_.push_back(*color);
            return true;
        }
        if (StartsWithNoCase(tag, "size=")) {
            std::string_view value = tag.substr(5);
            const bool percent = !value.empty() && value.back() == '%';
            if (percent) value.remove_suffix(1);
            const std::optional<float> number = ParseNumber(value);
            if (!number) return false;
            // A percentage is taken of the size in force, not the base size: with base 20,
            // "size=50%" gives 10 and a second one nested inside it gives 5.
            const float size = percent ? Current().size * *number / 100.0f : *number;
            sizes_.push_back(std::clamp(size, 0.0f, kLargestSize));
            return true;
        }
        return false;
    }

private:
    Style base_;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    // A depth rather than a flag, so in nested bold tags the inner closing tag does not end the
    // outer one.
    int bold_ = 0;
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize) {
    std::vector<TextRun> runs;
    RunWriter writer(runs);
    TagStacks tags(baseColor, baseSize);
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            // The tag stacks are not reset here, so an open tag carries on over line breaks.
            writer.EndLine(tags.Current());
            ++i;
            continue;
        }
        // Drops the '\r' of a "\r\n" pair and leaves the '\n' for the next pass; a lone '\r' is
        // kept as text.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (c == '<') {
            // The window holds the longest tag plus its closing bracket.
            const std::string_view rest = text.substr(i + 1, kLongestTag + 1);
            // Meeting another '<' first means this one opens no tag: in "1 < 2 <b>" the first '<'
            // is text and the second is still found.
            const std::size_t close = rest.find_first_of("<>");
            if (close != std::string_view::npos && rest[close] == '>' && tags.Apply(rest.substr(0, close))) {
                // Skips the inside and both brackets: for "<b>" close is 1 and i moves by 3.
                i += close + 2;
                continue;
            }
            // Not a tag: the '<' is text, and scanning resumes right after it.
            writer.Write(text.substr(i, 1), tags.Current());
            ++i;
            continue;
        }
        // Searching from i + 1 guarantees progress even when the current character is a lone '\r',
        // which is itself one of the stop characters.
        const std::size_t end = std::min(text.find_first_of("<\r\n", i + 1), text.size());
        writer.Write(text.substr(i, end - i), tags.Current());
        i = end;
    }
    // Ends the last line, which has no '\n' of its own. Empty text therefore gives one empty run,
    // and text ending in '\n' gives an extra blank line.
    writer.EndLine(tags.Current());
    return runs;
}

std::vector<TextRun> PlainTextRuns(std::string_view text, Color baseColor, float baseSize) {
    std::vector<TextRun> runs;
    RunWriter writer(runs);
    const Style style{baseColor, baseSize, false};
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        // Removes the '\r' left over from a "\r\n" ending, since the search splits at '\n' alone.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        writer.Write(line, style);
        writer.EndLine(style);
        // Tested after writing, so the piece behind the last '\n' is still stored, even when
        // empty.
        if (end == std::string_view::npos) break;
        // After a final '\n' start equals the text's length, which substr accepts and answers with
        // an empty view.
        start = end + 1;
    }
    return runs;
}

}  // namespace nw
