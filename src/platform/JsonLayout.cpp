/*
 * Writes JSON as text that stays compact where it fits and opens up where it does not. Lay tries
 * each value on one line with OneLine and, if that is too wide, puts its members on lines of their
 * own and repeats the test for each.
 */
#include "JsonLayout.h"

#include <nlohmann/json.hpp>

namespace nw {

namespace {

using Json = nlohmann::ordered_json;

std::string Scalar(const Json& value) {
    // An indent of -1 keeps the dump on one line, false leaves non-ASCII text unescaped, and
    // `replace` substitutes invalid UTF-8 instead of throwing.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string OneLine(const Json& value) {
    if (value.is_object()) {
        std::string text = "{";
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (!first) text += ", ";
            first = false;
            text += Scalar(Json(key)) + ": " + OneLine(member);
        }
        return text + "}";
    }
    if (value.is_array()) {
        std::string text = "[";
        for (std::size_t i = 0; i < value.size(); ++i) text += (i > 0 ? ", " : "") + OneLine(value[i]);
        return text + "]";
    }
    return Scalar(value);
}

// `column` is where the value starts; the trailing comma a member may need counts too.
void Lay(const Json& value, std::size_t indent, std::size_t column, std::size_t width, std::string& out) {
    std::string line = OneLine(value);
    // With width 20 and column 4, a 15-character line fits (4 + 15 + 1 = 20) and a 16-character
    // one is split. Scalars and empty containers cannot be split, so they may run over. Sizes
    // count bytes.
    if (!value.is_structured() || value.empty() || column + line.size() + 1 <= width) {
        out += line;
        return;
    }
    const std::string inner(indent + 4, ' ');
    out += value.is_object() ? "{\n" : "[\n";
    std::size_t i = 0;
    for (auto it = value.begin(); it != value.end(); ++it, ++i) {
        out += inner;
        std::size_t start = inner.size();
        if (value.is_object()) {
            const std::string key = Scalar(Json(it.key())) + ": ";
            out += key;
            // The key uses up width too, so the value is measured from behind it.
            start += key.size();
        }
        Lay(*it, indent + 4, start, width, out);
        out += i + 1 < value.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + (value.is_object() ? "}" : "]");
}

}  // namespace

std::string DataFileText(const Json& json, std::size_t width) {
    std::string out;
    Lay(json, 0, 0, width, out);
    return out + "\n";
}

}  // namespace nw
