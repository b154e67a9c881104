#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/FieldVisitor.h"

namespace nw {

/// Fills `field` from a scene's reference value; on failure returns false and says why in `error`.
using ReferenceResolver =
    std::function<bool(const nlohmann::ordered_json& value, ReferenceField& field, std::string& error)>;

/// Visits the fields of one record (usually forwards to its VisitFields).
using FieldsFunction = std::function<void(FieldVisitor& visitor)>;

/// The JSON a data file names a reference field's target with (the inverse of a ReferenceResolver).
using ReferenceWriter = std::function<nlohmann::ordered_json(ReferenceField& field)>;

struct JsonWriteOptions {
    /// Data files name enum values; saves keep the numbers, which survive a renamed value.
    bool enumNames = false;
    /// Without one a reference is written as "", which reads back as empty: saved records hold none.
    ReferenceWriter writeReference{};
};

struct JsonReadOptions {
    /// Scenes and configuration: unknown keys, wrong types, bad numbers and enum values, clamped or cut
    /// values all make the read fail. Saved games read leniently: a bad value keeps the field as it
    /// was, with a warning.
    bool strict = false;
    /// Strict reads only; without one, only empty references ("" or null) are accepted.
    ReferenceResolver resolveReference{};
    /// Names the text in log lines ("Save_Data", a file path); the entries of JsonReadResult omit it.
    std::string source{};
};

struct JsonReadResult {
    /// False when the text is not a JSON object, or in a strict read when anything was wrong.
    bool ok = true;
    /// Each "path: message", e.g. "savedAreaData[2].isUnlocked: expected a boolean, got string". Every
    /// entry has also been logged, as a warning in lenient reads and as an error otherwise.
    std::vector<std::string> errors{};
};

/// The double whose shortest text reads back as `value`: 335.1f is written "335.1", not
/// "335.1000061035156".
double ShortestDouble(float value);

/// The record's fields as a JSON object, keys in visiting order.
nlohmann::ordered_json WriteFields(const FieldsFunction& visitFields, const JsonWriteOptions& options = {});
/// Compact, or indented by 4 when pretty. Floats are written as the shortest text that reads back the
/// same float, whole ones with ".0" ("335.0").
std::string WriteFieldsText(const FieldsFunction& visitFields, bool pretty = false,
                            const JsonWriteOptions& options = {});

/// Reads the fields from an object; a key that is absent leaves its field as it was. When `json` is
/// not an object nothing is read.
JsonReadResult ReadFields(const nlohmann::ordered_json& json, const FieldsFunction& visitFields,
                          const JsonReadOptions& options = {});
/// As ReadFields; text that does not parse is one error and leaves the record untouched.
JsonReadResult ReadFieldsText(std::string_view text, const FieldsFunction& visitFields,
                              const JsonReadOptions& options = {});

// Json is a parameter only so that the full nlohmann header is needed by callers alone.
template <class R, class Json = nlohmann::ordered_json>
Json ToJson(R& record) {
    return WriteFields([&record](FieldVisitor& visitor) { record.VisitFields(visitor); });
}

template <class R>
std::string ToJsonText(R& record, bool pretty = false) {
    return WriteFieldsText([&record](FieldVisitor& visitor) { record.VisitFields(visitor); }, pretty);
}

template <class R>
JsonReadResult FromJson(const nlohmann::ordered_json& json, R& record, const JsonReadOptions& options = {}) {
    return ReadFields(
        json, [&record](FieldVisitor& visitor) { record.VisitFields(visitor); }, options);
}

template <class R>
JsonReadResult FromJsonText(std::string_view text, R& record, const JsonReadOptions& options = {}) {
    return ReadFieldsText(
        text, [&record](FieldVisitor& visitor) { record.VisitFields(visitor); }, options);
}

}  // namespace nw
