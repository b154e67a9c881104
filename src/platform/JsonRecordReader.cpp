/*
 * Turns JSON text, or a ready document, into the values of a record's fields. Text first runs
 * through a SAX builder that makes a size-limited document and notes the containers it had to
 * shorten; a ready document skips that stage. The record's visit function then drives a
 * FieldVisitor whose callbacks pull values from the document, while a stack of frames and a path
 * follow the nesting. The reader matches shortened containers by path text, so both stages must
 * spell paths alike. Finish has to run after the visit, since it reports what no callback asked
 * for.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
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

// No container of a parsed text keeps more members than this, so a tampered save holding a
// ten-million-element array costs its parse time but not gigabytes. No field allows as many.
constexpr std::size_t kParsedContainerLimit = 1'000'000;
// Past this many entries a read stops listing its problems, so one bad array cannot flood the log.
constexpr std::size_t kMaxListedProblems = 100;
// Limits how much of a value a message quotes, not counting the three dots added after a cut.
constexpr std::size_t kMaxQuotedBytes = 60;
// Doubles from here on round to infinity as floats (half an ulp above the largest float).
constexpr double kFloatOverflow = 0x1.ffffffp127;

// Shortens text to at most maxBytes without splitting a UTF-8 sequence.
void CutUtf8(std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return;
    // text[end] is the first byte to be dropped. While it is a continuation byte (10xxxxxx) the
    // cut lies inside a character, so it moves back to that character's lead byte, which is
    // dropped too. Cutting the bytes 61 C3 A9 to 2 finds A9 at index 2, steps back to C3 at index
    // 1 and leaves just 61.
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) --end;
    text.resize(end);
}

// The replace handler matters: by default dump throws on a string with invalid UTF-8, which a
// ready document may hold, and building the message would then end the read.
std::string Quote(const Json& value) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > kMaxQuotedBytes) {
        CutUtf8(text, kMaxQuotedBytes);
        text += "...";
    }
    return text;
}

// Containers are named by type alone, so a large one is not dumped just to be cut again, and null
// would otherwise read "null null". Other values show both parts, such as "number 5".
std::string Describe(const Json& value) {
    if (value.is_structured() || value.is_null()) return value.type_name();
    return fmt::format("{} {}", value.type_name(), Quote(value));
}

/// A container the parse cut short, with the number of members the text held.
struct CutContainer {
    // Compared as text with the reader's own path in CountInText, so it must have the same form.
    std::string path;
    std::size_t count = 0;
    bool isArray = false;
    // Set once an Array callback has fetched the count for its own message; Finish then leaves
    // this container out.
    bool reported = false;
};

/// Builds the document from nlohmann's parse events. Unlike its own builder it caps every container at
/// kParsedContainerLimit members, and it appends object members without looking for an earlier one of
/// the same key, which would make a huge tampered object take quadratic time. The reader looks keys up
/// in order, so the first of two equal keys is the one read.
class CappedDocumentBuilder final : public nlohmann::json_sax<Json> {
public:
    CappedDocumentBuilder(Json& root, std::vector<CutContainer>& cuts) : root_(root), cuts_(cuts) {}

    const std::string& Error() const { return error_; }

    // Value events return true even when the value is dropped, because false would stop the parse.
    // Only parse_error does that.
    bool null() override { return Add(Json(nullptr)); }
    bool boolean(bool value) override { return Add(Json(value)); }
    bool number_integer(number_integer_t value) override { return Add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Add(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Add(Json(value)); }
    bool string(string_t& value) override { return Add(Json(std::move(value))); }
    // JSON text holds no binary values; only the binary input formats produce them.
    bool binary(binary_t&) override { return Add(Json(nullptr)); }

    bool start_object(std::size_t) override { return Open(Json::object()); }
    // Object members are counted here, at the key, while array elements are counted in Admit. A
    // key over the limit sets skipMember_, which makes Admit refuse the value that follows. Inside
    // a skipped container nothing is counted, as frames_.back() is then an outer container.
    bool key(string_t& key) override {
        if (skipDepth_ > 0) return true;
        Frame& frame = frames_.back();
        ++frame.count;
        skipMember_ = frame.count > kParsedContainerLimit;
        if (!skipMember_) key_ = std::move(key);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return Close(); }

    // Keeps the message for ReadFieldsText; returning false makes sax_parse return false as well.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        error_ = error.what();
        return false;
    }

private:
    // An open container that is being kept; skipped ones have no frame. The value pointer stays
    // valid because a parent gains no member until its open child has closed.
    struct Frame {
        Json* value = nullptr;
        std::string key;        // in the parent object
        std::size_t index = 0;  // in the parent array
        bool inArray = false;
        std::size_t count = 0;
    };

    // Whether the value that starts now is kept; counts it in its array.
    bool Admit() {
        // The root has no parent to count it, so it is always kept.
        if (frames_.empty()) return true;
        Frame& frame = frames_.back();
        if (!frame.value->is_array()) return !skipMember_;
        ++frame.count;
        return frame.count <= kParsedContainerLimit;
    }

    // Puts the value into the innermost open container, or makes it the root, and returns its
    // final address, which Open stores in the new frame. In an object this moves key_ away.
    Json* Insert(Json value) {
        if (frames_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *frames_.back().value;
        if (parent.is_array()) {
            auto& array = parent.get_ref<Json::array_t&>();
            array.push_back(std::move(value));
            return &array.back();
        }
        auto& object = parent.get_ref<Json::object_t&>();
        object.emplace_back(std::move(key_), std::move(value));
        return &object.back().second;
    }

    bool Add(Json value) {
        if (skipDepth_ == 0 && Admit()) Insert(std::move(value));
        return true;
    }

    // A refused container still sends events for its contents and its end. Raising skipDepth_ lets
    // those pass without effect, and Close lowers it again until the skipped container itself has
    // ended.
    bool Open(Json container) {
        if (skipDepth_ > 0 || !Admit()) {
            ++skipDepth_;
            return true;
        }
        Frame frame;
        if (!frames_.empty()) {
            const Frame& parent = frames_.back();
            frame.inArray = parent.value->is_array();
            if (frame.inArray) {
                // Admit has already counted this element, so the third one sees a count of 3 and
                // gets index 2.
                frame.index = parent.count - 1;
            } else {
                // Must be copied before the Insert below, which moves key_ into the document.
                frame.key = key_;
            }
        }
        frame.value = Insert(std::move(container));
        frames_.push_back(std::move(frame));
        return true;
    }

    bool Close() {
        if (skipDepth_ > 0) {
            --skipDepth_;
            return true;
        }
        const Frame& frame = frames_.back();
        // With 1,000,001 elements the last is counted but not stored, and the container is noted
        // here. This has to happen before the pop, because PathOf reads the path from the open
        // frames.
        if (frame.count > kParsedContainerLimit)
            cuts_.push_back({PathOf(), frame.count, frame.value->is_array()});
        frames_.pop_back();
        return true;
    }

    std::string PathOf() const {
        FieldPath path;
        // Starts at 1 because the root frame has neither a key nor an index.
        for (std::size_t i = 1; i < frames_.size(); ++i) {
            if (frames_[i].inArray) {
                path.PushIndex(frames_[i].index);
            } else {
                path.PushName(frames_[i].key);
            }
        }
        return path.ToString();
    }

    Json& root_;
    std::vector<CutContainer>& cuts_;
    std::vector<Frame> frames_;
    std::string key_;
    // Concerns the latest key of the innermost object; the next key event that is not skipped sets
    // it anew.
    bool skipMember_ = false;
    std::size_t skipDepth_ = 0;  // open containers inside a skipped member
    std::string error_;
};

class JsonFieldReader final : public FieldVisitor {
public:
    JsonFieldReader(const Json& root, const JsonReadOptions& options, std::vector<CutContainer>& cuts,
                    JsonReadResult& result)
        : options_(options), cuts_(cuts), result_(result) {
        // The root frame stays on the stack for the whole read; Finish checks it for unknown keys,
        // as no EndRecord call does so.
        frames_.push_back(ObjectFrame(root));
    }

    // Call once, after all fields have been visited. Shortened containers that no Array call
    // reported, such as objects or arrays under unknown keys, are reported now.
    void Finish() {
        if (options_.strict) ReportUnknownKeys(frames_.front());
        for (CutContainer& cut : cuts_) {
            if (cut.reported) continue;
            Report(cut.path.empty() ? "(top level)" : cut.path,
                   fmt::format("{} {}, only the first {} were read", cut.count,
                               cut.isArray ? "elements" : "members", kParsedContainerLimit));
        }
        // Goes straight to Record, because Report would count this line as one more unlisted
        // problem.
        if (unlisted_ > 0) Record(fmt::format("{} more problems not listed", unlisted_));
    }

    void Bool(std::string_view name, bool& field) override {
        const Json* value = Find(name);
        if (value == nullptr) return;
        // Numbers do not pass as booleans: 0 or 1 is a type problem and leaves the field as it
        // was.
        if (!value->is_boolean()) return ReportType(name, "a boolean", *value);
        field = value->get<bool>();
    }

    void Int32(std::string_view name, std::int32_t& field, const FieldLimits& limits) override {
        ReadInteger(name, field, limits);
    }
    void Int64(std::string_view name, std::int64_t& field, const FieldLimits& limits) override {
        ReadInteger(name, field, limits);
    }

    void Float(std::string_view name, float& field, const FieldLimits& limits) override {
        const Json* value = Find(name);
        double number = 0.0;
        if (value == nullptr || !FiniteNumber(name, *value, number)) return;
        // Checked before the limits, so 1e39 is refused and the field keeps its value, rather than
        // being clamped to the maximum.
        if (std::fabs(number) >= kFloatOverflow) {
            return Report(name, fmt::format("{} is out of range for a float", number));
        }
        number = Clamp(name, number, limits);
        // A clamp to an absurd limit must not overflow either.
        number = std::clamp(number, -double{std::numeric_limits<float>::max()},
                            double{std::numeric_limits<float>::max()});
        field = static_cast<float>(number);
    }

    void Double(std::string_view name, double& field, const FieldLimits& limits) override {
        const Json* value = Find(name);
        double number = 0.0;
        if (value == nullptr || !FiniteNumber(name, *value, number)) return;
        field = Clamp(name, number, limits);
    }

    void String(std::string_view name, std::string& field, const FieldLimits& limits) override {
        const Json* value = Find(name);
        if (value == nullptr) return;
        if (!value->is_string()) return ReportType(name, "a string", *value);
        std::string text = value->get<std::string>();
        // The limit counts bytes, not characters, and the result can be shorter than the limit
        // when a character straddles it. The cut text is still stored, in strict reads too.
        if (text.size() > limits.maxLength) {
            const std::size_t size = text.size();
            CutUtf8(text, limits.maxLength);
            Report(name, fmt::format("string of {} bytes cut to {}", size, text.size()));
        }
        field = std::move(text);
    }

    void Enum(std::string_view name, std::int64_t& field, const EnumInfo& info) override {
        const Json* value = Find(name);
        if (value == nullptr) return;
        if (value->is_string() && !info.names.empty()) {
            const auto& text = value->get_ref<const std::string&>();
            const auto found = std::find(info.names.begin(), info.names.end(), text);
            if (found == info.names.end())
                return Report(name, fmt::format("unknown value name {}", Quote(*value)));
            // A name's position in the list is the enum's value: with the names A, B and C, "B"
            // stores 1.
            field = found - info.names.begin();
            return;
        }
        std::int64_t number = 0;
        if (!WholeNumber(name, *value, info.names.empty() ? "an integer" : "an integer or a value name", 64,
                         number)) {
            return;
        }
        // An unknown number is not clamped, since the nearest valid value would be an unrelated
        // choice; the field stays as it was.
        if (number < info.min || number > info.max) {
            return Report(name, fmt::format("{} is not a known value ({}..{})", number, info.min, info.max));
        }
        field = number;
    }

    // Returning false means nothing was pushed. After true, EndRecord must follow to take both the
    // frame and the path entry off again.
    bool BeginRecord(std::string_view name) override {
        const Json* value = Find(name);
        if (value == nullptr) return false;
        if (!value->is_object()) {
            ReportType(name, "an object", *value);
            return false;
        }
        // InArray has to look at the parent's frame, so the name is pushed before the new frame.
        // An element pushes an empty name, as its index is already on the path.
        path_.PushName(InArray() ? "" : name);
        frames_.push_back(ObjectFrame(*value));
        return true;
    }

    void EndRecord() override {
        // Runs before the pops, so the problems carry this record's path.
        if (options_.strict) ReportUnknownKeys(frames_.back());
        frames_.pop_back();
        path_.Pop();
    }

    void Array(std::string_view name, ArrayAccess& elements, const FieldLimits& limits) override {
        const Json* value = Find(name);
        if (value == nullptr) return;
        if (!value->is_array()) return ReportType(name, "an array", *value);
        const std::size_t available = value->size();
        // Only an array holding exactly the limit can have been shortened by the parse, so the
        // search through the cuts is left out for others.
        const std::size_t count =
            available == kParsedContainerLimit ? CountInText(name, available) : available;
        // Works with two numbers: count is what the text held and goes into messages, keep is what
        // gets read and cannot exceed what the document holds.
        std::size_t keep = std::min(available, limits.maxLength);
        if (count > keep) Report(name, fmt::format("{} elements, cut to the first {}", count, keep));
        if (elements.IsFixedSize()) {
            // Skipped when the cut above was already reported, so one array gives one message. If
            // a fixed array of 4 finds 3 elements, that is reported, three are read and the fourth
            // is not visited; if it finds 6, the first 4 are read.
            if (count <= keep && count != elements.Size()) {
                Report(name, fmt::format("expected {} elements, got {}", elements.Size(), count));
            }
            keep = std::min(keep, elements.Size());
        } else {
            elements.Reset(keep);
        }
        path_.PushName(InArray() ? "" : name);
        frames_.push_back({value, true, 0, {}});
        for (std::size_t i = 0; i < keep; ++i) {
            // Find ignores names while an array frame is on top and returns the element at this
            // index. The frame is fetched anew in each round, because nested records push frames
            // and may move the vector's storage.
            frames_.back().index = i;
            path_.PushIndex(i);
            elements.VisitElement(*this, i);
            path_.Pop();
        }
        frames_.pop_back();
        path_.Pop();
    }

    void Reference(std::string_view name, ReferenceField& field) override {
        // Saved games hold no references: whatever a saved text has there is not ours to follow.
        if (!options_.strict) return;
        const Json* value = Find(name);
        if (value == nullptr) return;
        if (options_.resolveReference) {
            std::string error;
            // A resolver that gives no reason for its failure gets a general message quoting the
            // value.
            if (!options_.resolveReference(*value, field, error)) {
                Report(name, error.empty() ? fmt::format("cannot resolve {}", Quote(*value)) : error);
            }
            return;
        }
        if (value->is_null() || (value->is_string() && value->get_ref<const std::string&>().empty())) {
            field.Clear();
            return;
        }
        Report(name, fmt::format("cannot resolve {} here", Quote(*value)));
    }

private:
    struct Frame {
        const Json* value = nullptr;
        bool isArray = false;
        std::size_t index = 0;   // the element being read
        // Runs parallel to the object's members by position, so two equal keys have separate
        // marks. It is empty in lenient reads and for arrays, which ReportUnknownKeys must
        // therefore not be given.
        std::vector<bool> seen;  // per object member, strict reads only
    };

    Frame ObjectFrame(const Json& object) const {
        return {&object, false, 0, options_.strict ? std::vector<bool>(object.size()) : std::vector<bool>{}};
    }

    bool InArray() const { return frames_.back().isArray; }

    // The returned pointer refers into the document; null means the key is absent, which callers
    // treat as nothing to do. In strict reads the key is marked even if its value later proves
    // bad, so it is not reported a second time as unknown.
    const Json* Find(std::string_view name) {
        Frame& frame = frames_.back();
        if (frame.isArray) return &(*frame.value)[frame.index];
        const auto& object = frame.value->get_ref<const Json::object_t&>();
        std::size_t index = 0;
        for (auto it = object.begin(); it != object.end(); ++it, ++index) {
            if (it->first != name) continue;
            if (options_.strict) frame.seen[index] = true;
            return &it->second;
        }
        return nullptr;
    }

    // Must be called before the array's own name is pushed, because it adds that name to the path
    // itself.
    std::size_t CountInText(std::string_view name, std::size_t available) {
        const std::string path = path_.ToString(InArray() ? "" : name);
        for (CutContainer& cut : cuts_) {
            if (cut.isArray && cut.path == path) {
                cut.reported = true;
                return cut.count;
            }
        }
        return available;
    }

    // The logged line is built first, because the entry is moved into the result at the end.
    void Record(std::string entry) {
        const std::string line =
            options_.source.empty() ? entry : fmt::format("{}: {}", options_.source, entry);
        if (options_.strict) {
            Debug::LogError(line);
        } else {
            Debug::LogWarning(line);
        }
        result_.errors.push_back(std::move(entry));
    }

    void Report(std::string_view name, std::string_view message) {
        // Comes before the listing limit, so problems that are merely counted still fail a strict
        // read. Fields already filled are not rolled back.
        if (options_.strict) result_.ok = false;
        if (listed_ >= kMaxListedProblems) {
            ++unlisted_;
            return;
        }
        ++listed_;
        Record(fmt::format("{}: {}", path_.ToString(InArray() ? "" : name), message));
    }

    void ReportType(std::string_view name, std::string_view expected, const Json& value) {
        Report(name, fmt::format("expected {}, got {}", expected, Describe(value)));
    }

    void ReportUnknownKeys(const Frame& frame) {
        const auto& object = frame.value->get_ref<const Json::object_t&>();
        std::size_t index = 0;
        for (auto it = object.begin(); it != object.end(); ++it, ++index) {
            if (frame.seen[index]) continue;
            // Past the listing limit the message would be dropped anyway. Passing an empty one
            // keeps the count right and avoids the duplicate search, which scans all earlier
            // members for each key.
            if (listed_ >= kMaxListedProblems) {
                Report(it->first, {});
                continue;
            }
            // Find marks the first of equal keys, so a later one arrives here unseen and is
            // recognised by its earlier twin. An unknown key given twice yields "unknown field"
            // and then "duplicate field".
            const bool duplicate = std::any_of(object.begin(), it,
                                               [&](const auto& member) { return member.first == it->first; });
            Report(it->first, duplicate ? "duplicate field" : "unknown field");
        }
    }

    bool FiniteNumber(std::string_view name, const Json& value, double& number) {
        if (!value.is_number()) {
            ReportType(name, "a number", value);
            return false;
        }
        number = value.get<double>();
        // NaN compares false with both limits and would pass through Clamp unnoticed, so it is
        // stopped here.
        if (!std::isfinite(number)) {
            Report(name, "not a finite number");
            return false;
        }
        return true;
    }

    // Integers, and floats that are whole, within 64 bits.
    bool WholeNumber(std::string_view name, const Json& value, std::string_view expected, int /*bits*/,
                     std::int64_t& number) {
        // Tested first because is_number_integer is true for unsigned values as well, and reading
        // 18446744073709551615 as a signed number would give -1.
        if (value.is_number_unsigned()) {
            const auto unsignedNumber = value.get<std::uint64_t>();
            if (unsignedNumber > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                // Clamped below like any other number out of range.
                number = std::numeric_limits<std::int64_t>::max();
                return true;
            }
            number = static_cast<std::int64_t>(unsignedNumber);
            return true;
        }
        if (value.is_number_integer()) {
            number = value.get<std::int64_t>();
            return true;
        }
        if (!value.is_number_float()) {
            ReportType(name, expected, value);
            return false;
        }
        const double real = value.get<double>();
        if (!std::isfinite(real)) {
            Report(name, "not a finite number");
            return false;
        }
        // 3.0 is accepted as 3, while 3.5 is refused rather than rounded.
        if (real != std::trunc(real)) {
            Report(name, fmt::format("{} is not a whole number", real));
            return false;
        }
        // Converting a double outside the 64-bit range is undefined, so it is replaced by the
        // nearest end first. The lower bound is itself a valid value, the upper one is one too
        // large; hence < and >=.
        if (real < -0x1p63 || real >= 0x1p63) {
            number = real < 0 ? std::numeric_limits<std::int64_t>::min()
                              : std::numeric_limits<std::int64_t>::max();
            return true;
        }
        number = static_cast<std::int64_t>(real);
        return true;
    }

    template <class I>
    void ReadInteger(std::string_view name, I& field, const FieldLimits& limits) {
        // digits leaves out the sign bit: 31 + 1 gives 32.
        constexpr int kBits = std::numeric_limits<I>::digits + 1;
        const Json* value = Find(name);
        std::int64_t number = 0;
        if (value == nullptr || !WholeNumber(name, *value, "an integer", kBits, number)) return;
        // Out of range is clamped like out of limits: a whole number is never reset to its default.
        // WholeNumber cut a number beyond 64 bits to the nearest 64-bit one.
        const bool beyond64 =
            (value->is_number_unsigned() && number == std::numeric_limits<std::int64_t>::max() &&
             value->get<std::uint64_t>() > static_cast<std::uint64_t>(number)) ||
            (value->is_number_float() && std::fabs(value->get<double>()) >= 0x1p63);
        const bool outOfType =
            beyond64 || number < std::numeric_limits<I>::min() || number > std::numeric_limits<I>::max();
        // Brings the number into the type first, then checks the limits, so one number gives one
        // message. For an Int32 with maximum 100, the text 5000000000 becomes 2147483647 here and
        // is then clamped to 100; without a tighter limit it stays 2147483647 and is reported as
        // not fitting.
        if (outOfType) number = number < 0 ? std::numeric_limits<I>::min() : std::numeric_limits<I>::max();
        // Messages show the number as it was written, not the already reduced one.
        const std::string shown = outOfType ? value->dump() : std::to_string(number);
        if (static_cast<double>(number) < limits.min) {
            // Fractional limits are rounded inward so the result keeps to them: a minimum of 0.5
            // gives 1, and a maximum of 2.5 gives 2.
            const I bound = IntegerBound<I>(std::ceil(limits.min));
            Report(name, fmt::format("{} is below the minimum {}; clamped to {}", shown, limits.min, bound));
            field = bound;
        } else if (static_cast<double>(number) > limits.max) {
            const I bound = IntegerBound<I>(std::floor(limits.max));
            Report(name, fmt::format("{} is above the maximum {}; clamped to {}", shown, limits.max, bound));
            field = bound;
        } else {
            if (outOfType)
                Report(name,
                       fmt::format("{} does not fit a {}-bit integer; clamped to {}", shown, kBits, number));
            field = static_cast<I>(number);
        }
    }

    template <class I>
    static I IntegerBound(double limit) {
        // Limits at or beyond the type's ends return those ends without a cast, which would be
        // undefined out of range. The 64-bit maximum becomes 2^63 as a double, one more than the
        // type holds, so equality must be caught too.
        if (limit <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
        if (limit >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
        return static_cast<I>(limit);
    }

    double Clamp(std::string_view name, double number, const FieldLimits& limits) {
        if (number < limits.min) {
            Report(name, fmt::format("{} is below the minimum {}; clamped", number, limits.min));
            return limits.min;
        }
        if (number > limits.max) {
            Report(name, fmt::format("{} is above the maximum {}; clamped", number, limits.max));
            return limits.max;
        }
        return number;
    }

    const JsonReadOptions& options_;
    std::vector<CutContainer>& cuts_;
    JsonReadResult& result_;
    std::vector<Frame> frames_;
    FieldPath path_;
    std::size_t listed_ = 0;
    std::size_t unlisted_ = 0;
};

// For problems that prevent any reading: ok is false and the log gets an error even in a lenient
// read.
JsonReadResult Fail(std::string entry, const JsonReadOptions& options) {
    Debug::LogError(options.source.empty() ? entry : fmt::format("{}: {}", options.source, entry));
    return {false, {std::move(entry)}};
}

JsonReadResult Read(const Json& json, const FieldsFunction& visitFields, const JsonReadOptions& options,
                    std::vector<CutContainer>& cuts) {
    // The reader takes its frames' values as objects by reference, which throws for any other
    // type, so the root is checked before one is built.
    if (!json.is_object()) return Fail(fmt::format("expected an object, got {}", Describe(json)), options);
    JsonReadResult result;
    JsonFieldReader reader(json, options, cuts, result);
    visitFields(reader);
    reader.Finish();
    return result;
}

}  // namespace

JsonReadResult ReadFields(const Json& json, const FieldsFunction& visitFields,
                          const JsonReadOptions& options) {
    // A ready document has not been shortened, so the sizes of its arrays are the true counts.
    std::vector<CutContainer> noCuts;
    return Read(json, visitFields, options, noCuts);
}

JsonReadResult ReadFieldsText(std::string_view text, const FieldsFunction& visitFields,
                              const JsonReadOptions& options) {
    Json json;
    std::vector<CutContainer> cuts;
    CappedDocumentBuilder builder(json, cuts);
    // A failed parse may leave a partly built document behind. Returning here drops it before the
    // visit function runs, so no field is touched.
    if (!Json::sax_parse(text.data(), text.data() + text.size(), &builder)) {
        // nlohmann quotes the token it stopped at, which can be a whole unterminated string.
        std::string error = builder.Error().empty() ? std::string("unreadable text") : builder.Error();
        // "[json.exception.parse_error.101] parse error at ..." reads better without the tag.
        if (error.starts_with("[json.exception.")) error.erase(0, error.find("] ") + 2);
        CutUtf8(error, 300);
        return Fail(fmt::format("not valid JSON: {}", error), options);
    }
    return Read(json, visitFields, options, cuts);
}

}  // namespace nw
