#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/Debug.h"
#include "platform/FieldPath.h"
#include "platform/JsonRecord.h"

namespace nw {

namespace {

using Json = nlohmann::ordered_json;

class JsonFieldWriter final : public FieldVisitor {
public:
    JsonFieldWriter(Json& root, const JsonWriteOptions& options) : options_(options) {
        containers_.push_back(&root);
    }

    void Bool(std::string_view name, bool& field) override { Put(name, field); }
    void Int32(std::string_view name, std::int32_t& field, const FieldLimits&) override { Put(name, field); }
    void Int64(std::string_view name, std::int64_t& field, const FieldLimits&) override { Put(name, field); }
    void Float(std::string_view name, float& field, const FieldLimits&) override {
        if (std::isfinite(field)) {
            Put(name, ShortestDouble(field));
        } else {
            PutNonFinite(name, field);
        }
    }
    void Double(std::string_view name, double& field, const FieldLimits&) override {
        if (std::isfinite(field)) {
            Put(name, field);
        } else {
            PutNonFinite(name, field);
        }
    }
    void String(std::string_view name, std::string& field, const FieldLimits&) override { Put(name, field); }
    void Enum(std::string_view name, std::int64_t& value, const EnumInfo& info) override {
        if (options_.enumNames && value >= 0 && static_cast<std::size_t>(value) < info.names.size()) {
            Put(name, std::string(info.names[static_cast<std::size_t>(value)]));
        } else {
            Put(name, value);
        }
    }

    bool BeginRecord(std::string_view name) override {
        Json& record = Put(name, Json::object());
        Enter(name, record);
        return true;
    }
    void EndRecord() override { Leave(); }

    void Array(std::string_view name, ArrayAccess& elements, const FieldLimits&) override {
        Json& array = Put(name, Json::array());
        const std::size_t size = elements.Size();
        array.get_ref<Json::array_t&>().reserve(size);
        Enter(name, array);
        for (std::size_t i = 0; i < size; ++i) {
            path_.PushIndex(i);
            elements.VisitElement(*this, i);
            path_.Pop();
        }
        Leave();
    }

    void Reference(std::string_view name, ReferenceField& field) override {
        Put(name, options_.writeReference ? options_.writeReference(field) : Json(""));
    }

private:
    Json& Put(std::string_view name, Json value) {
        Json& container = *containers_.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return container.back();
        }
        Json& slot = container[std::string(name)];
        slot = std::move(value);
        return slot;
    }

    template <class T>
    void PutNonFinite(std::string_view name, T value) {
        // JSON has no NaN or infinity; null reads back as a bad value, and the field keeps its default.
        Debug::LogWarning(fmt::format("{}: {} cannot be written as JSON, wrote null",
                                      path_.ToString(InArray() ? "" : name), value));
        Put(name, nullptr);
    }

    bool InArray() const { return containers_.back()->is_array(); }

    void Enter(std::string_view name, Json& container) {
        path_.PushName(InArray() ? "" : name);
        containers_.push_back(&container);
    }
    void Leave() {
        containers_.pop_back();
        path_.Pop();
    }

    const JsonWriteOptions& options_;
    // Each pointer stays valid: a container only grows after its open child has been left.
    std::vector<Json*> containers_;
    FieldPath path_;
};

}  // namespace

// The float's shortest text read as a double, which the JSON writer prints as that same short text:
// 335.1f is written "335.1", not "335.1000061035156".
double ShortestDouble(float value) {
    char buffer[32];
    const auto written = fmt::format_to_n(buffer, sizeof buffer, "{}", value);
    double shortest = 0.0;
    const auto [end, error] = std::from_chars(buffer, written.out, shortest);
    // The double nearest the short text could in principle round to a neighbouring float; then the
    // exact value is written instead, longer but faithful.
    if (error != std::errc{} || static_cast<float>(shortest) != value) return static_cast<double>(value);
    return shortest;
}

Json WriteFields(const FieldsFunction& visitFields, const JsonWriteOptions& options) {
    Json root = Json::object();
    JsonFieldWriter writer(root, options);
    visitFields(writer);
    return root;
}

std::string WriteFieldsText(const FieldsFunction& visitFields, bool pretty, const JsonWriteOptions& options) {
    // Invalid UTF-8 in a string field is replaced rather than thrown on.
    return WriteFields(visitFields, options)
        .dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace nw
