#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace nw {

/// A stretch of text drawn in one style on one line.
struct TextRun {
    std::string text;
    Color color;
    /// In canvas units.
    float size = 0.0f;
    bool bold = false;
    /// 0 for the first line; "\n" starts the next.
    int line = 0;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// Splits text into styled runs. Understands <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>,
/// <size=N> (canvas units), <size=N%> (of the current size), <b> and their closing tags; tags nest,
/// each kind on its own stack. Anything else in angle brackets stays as text, and a closing tag with
/// nothing open is dropped. Every line, even an empty one, has at least one run, so the caller knows
/// how many lines there are and how tall each is. Runs never hold a tag or a line break.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize);

/// The same runs for text without tags: one per line.
std::vector<TextRun> PlainTextRuns(std::string_view text, Color baseColor, float baseSize);

}  // namespace nw
