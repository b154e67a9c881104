/*
 * Keeps a stack of names and indices, one entry per nesting level, and joins it into text only
 * when asked.
 */
#include "platform/FieldPath.h"

#include <iterator>

#include <fmt/format.h>

namespace nw {

namespace {

void AppendName(std::string& text, std::string_view name) {
    if (name.empty()) return;
    // The first name gets no dot, but one after an index does: "a", 2, "b" gives "a[2].b".
    if (!text.empty()) text += '.';
    text += name;
}

}  // namespace

void FieldPath::PushName(std::string_view name) {
    segments_.push_back({std::string(name), 0, false});
}

void FieldPath::PushIndex(std::size_t index) {
    segments_.push_back({{}, index, true});
}

void FieldPath::Pop() {
    // An extra Pop is harmless; pop_back on an empty vector would be undefined.
    if (!segments_.empty()) segments_.pop_back();
}

std::string FieldPath::ToString(std::string_view name) const {
    std::string text;
    for (const Segment& segment : segments_) {
        if (segment.isIndex) {
            fmt::format_to(std::back_inserter(text), "[{}]", segment.index);
        } else {
            AppendName(text, segment.name);
        }
    }
    AppendName(text, name);
    return text;
}

}  // namespace nw
