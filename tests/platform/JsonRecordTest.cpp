/*
 * Checks how records, structs whose VisitFields hands each member to a FieldVisitor under a key,
 * are written to JSON and read back. Everything gathers the field kinds under test, Filled gives
 * it known values, and the tests pass such records through ToJsonText and FromJsonText and compare
 * the outcome. A lenient read, the default, goes on past a bad value: it lists and logs the
 * problem, keeps the default or clamps, and still returns ok. A strict read lists its problems too
 * but returns not ok. Text that does not parse to an object fails even a lenient read and leaves
 * the record as it was.
 */
#include "platform/JsonRecord.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/LogCapture.h"

namespace nw {
namespace {

using ::testing::AllOf;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;
using Json = nlohmann::ordered_json;

// The values 0, 1 and 2 are both what the writer puts in the text and the positions in the names
// array below, so reordering them changes the format and the pairing with the names.
enum class Shade { Sand, Stone, Gold };
enum class Bare : std::uint8_t { Low, High };  // no names: any value of its underlying type is accepted

}  // namespace

// A specialisation has to stand in a namespace that encloses the primary template, which the
// unnamed one does not, so that one is closed before this and opened again after it.
template <>
struct EnumNames<Shade> {
    static constexpr std::array<std::string_view, 3> names{"Sand", "Stone", "Gold"};
};

namespace {

// Stands in for the object handles the scene layer adds through the VisitField extension point.
struct Link {
    std::string target;
    bool operator==(const Link&) const = default;
};

// Lets the visitor test and clear a Link without knowing its type. It holds a plain reference, so
// it must not outlive the Link it was made for.
class LinkField final : public ReferenceField {
public:
    explicit LinkField(Link& link) : link(link) {}
    bool IsEmpty() const override { return link.target.empty(); }
    void Clear() override { link.target.clear(); }
    Link& link;
};

// The adapter lives on the stack for this one call, so a visitor may use it only while visiting.
// The limits go unused: neither a range nor a length is applied to a link.
void VisitField(FieldVisitor& visitor, std::string_view name, Link& link, const FieldLimits&) {
    LinkField field(link);
    visitor.Reference(name, field);
}

// A small nested record, used both as a member and as an array element, so that error paths such
// as stats.level and history[0].levels[1] can be checked.
struct Stats {
    int level = 0;
    std::vector<int> levels;

    void VisitFields(FieldVisitor& v) {
        v("level", level, {.min = 0, .max = 1000});
        // On an array the minimum applies to each element, not to the array: [3, -2] is read as
        // [3, 0].
        v("levels", levels, {.min = 0});
    }
    bool operator==(const Stats&) const = default;
};

// Several defaults, such as 7, 335 and "none", are not zero values, so a field that kept its
// default can be told from one that was reset. The defaults are part of what the tests check;
// changing one changes the expected result of the lenient reads.
struct Everything {
    int count = 7;
    std::int64_t total = 0;
    float amount = 335.0f;
    double seconds = 0.0;
    bool flag = true;
    std::string text = "none";
    Shade shade = Shade::Stone;
    Bare bare = Bare::Low;
    Vector2 offset{0.0f, 0.0f};
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector4 plane{0.0f, 0.0f, 0.0f, 0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};  // glm takes w first
    Color tint;
    Stats stats;
    std::vector<Stats> history;
    std::vector<std::vector<int>> grid;
    std::array<float, 3> curve{};
    std::vector<bool> filled;
    std::vector<std::string> names;
    std::vector<Shade> shades;
    Link target;

    // The order of these calls is the key order in the written text. The round-trip test compares
    // whole texts, so moving a line here means moving the key in kFilledText as well.
    void VisitFields(FieldVisitor& v) {
        v("count", count, {.min = 0, .max = 1000});
        v("total", total);
        v("amount", amount);
        v("seconds", seconds);
        v("flag", flag);
        // The length is counted in bytes, not characters; the clamping test cuts a string of
        // two-byte letters to show it.
        v("text", text, {.maxLength = 8});
        v("shade", shade);
        v("bare", bare);
        v("offset", offset);
        v("position", position);
        v("plane", plane);
        v("rotation", rotation);
        v("tint", tint);
        v("stats", stats);
        v("history", history);
        v("grid", grid);
        v("curve", curve);
        v("filled", filled);
        v("names", names);
        v("shades", shades);
        v("target", target);
    }
    // Compares floating-point members exactly, so a round trip that loses a single bit shows up as
    // a difference.
    bool operator==(const Everything&) const = default;
};

Everything Filled() {
    Everything e;
    e.count = 42;
    // One past 2^53 in size: a detour through a double would bring back -9007199254740992 and fail
    // the round trip.
    e.total = -9007199254740993;  // not representable as a double
    e.amount = 335.1f;
    e.seconds = 1.0 / 3.0;
    e.flag = false;
    e.text = "Nile";
    e.shade = Shade::Gold;
    e.bare = Bare::High;
    e.offset = {1.5f, -2.0f};
    e.position = {0.1f, 0.2f, 0.3f};
    e.plane = {1.0f, 2.0f, 3.0f, 4.0f};
    // Set by member name, because a positional list would be taken as w, x, y, z and shift each
    // value by one place.
    e.rotation.x = 0.5f;
    e.rotation.y = -0.5f;
    e.rotation.z = 0.25f;
    e.rotation.w = 0.625f;
    e.tint = {0.2f, 0.4f, 0.6f, 0.8f};
    e.stats = {3, {1, 2}};
    e.history = {{1, {}}, {2, {5}}};
    e.grid = {{1, 2}, {}, {3}};
    e.curve = {0.5f, 1.0f, 2.5f};
    e.filled = {true, false, true};
    e.names = {"IntroEnd", ""};
    e.shades = {Shade::Sand, Shade::Gold};
    return e;
}

// The whole format at once: key order, numbers, enums as integers, vectors and colours as objects,
// references as "".
constexpr const char* kFilledText = R"({
  "count": 42, "total": -9007199254740993, "amount": 335.1, "seconds": 0.3333333333333333,
  "flag": false, "text": "Nile", "shade": 2, "bare": 1,
  "offset": {"x": 1.5, "y": -2.0}, "position": {"x": 0.1, "y": 0.2, "z": 0.3},
  "plane": {"x": 1.0, "y": 2.0, "z": 3.0, "w": 4.0},
  "rotation": {"x": 0.5, "y": -0.5, "z": 0.25, "w": 0.625},
  "tint": {"r": 0.2, "g": 0.4, "b": 0.6, "a": 0.8},
  "stats": {"level": 3, "levels": [1, 2]},
  "history": [{"level": 1, "levels": []}, {"level": 2, "levels": [5]}],
  "grid": [[1, 2], [], [3]], "curve": [0.5, 1.0, 2.5], "filled": [true, false, true],
  "names": ["IntroEnd", ""], "shades": [0, 2], "target": ""
})";

// Goes from record to text, back to a record and to text again, so a fault in the writer cannot be
// hidden by a matching one in the reader: the first text is also held against a fixed one.
TEST(JsonRecordTest, RoundTripsEveryKindOfFieldInDeclarationOrder) {
    Everything original = Filled();
    original.target.target = "Temple/Priest";  // references are never written
    const std::string text = ToJsonText(original);
    // Parsing and dumping the expected text only removes its line breaks and spaces. An
    // ordered_json keeps keys in the order they were read, so this comparison checks the key order
    // too.
    EXPECT_EQ(text, Json::parse(kFilledText).dump());

    Everything read;
    const JsonReadResult result = FromJsonText(text, read);
    EXPECT_TRUE(result.ok);
    EXPECT_THAT(result.errors, SizeIs(0));
    // Compared with a fresh Filled and not with the original, whose target was set above and is
    // lost in writing.
    Everything expected = Filled();
    EXPECT_EQ(read, expected);
    EXPECT_EQ(ToJsonText(read), text);
}

// The count goes from 7 to 5 while fields without a key stay as they are, and the unknown key
// "later" is passed over.
TEST(JsonRecordTest, AbsentKeysKeepDefaultsAndArraysStartFresh) {
    Everything read;
    // Two elements are put in beforehand so that reading a one-element array has to drop the
    // second and reset the first.
    read.history = {{5, {1, 2}}, {6, {}}};
    const JsonReadResult result =
        FromJsonText(R"({"count": 5, "history": [{"level": 2}], "later": 1})", read);
    EXPECT_TRUE(result.ok);
    EXPECT_THAT(result.errors, SizeIs(0));  // keys from newer versions are no problem in a save

    Everything expected;
    expected.count = 5;
    expected.history = {{2, {}}};  // the element read does not inherit levels {1, 2}
    EXPECT_EQ(read, expected);
}

// A float has to be printed from its own shortest digits, not after widening: 335.1f as a double
// is about 335.1000061, and that text would fail here. Whole numbers keep a ".0", so 335 is
// written as 335.0.
TEST(JsonRecordTest, FloatsAreWrittenAsTheShortestTextThatReadsBack) {
    struct Numbers {
        float single = 0.0f;
        double precise = 0.0;
        void VisitFields(FieldVisitor& v) {
            v("single", single);
            v("precise", precise);
        }
    };
    // The rows include both ends of the float range. The smallest float is about 1.4e-45, yet the
    // single digit in 1e-45 is enough to read it back.
    const struct {
        float single;
        double precise;
        const char* text;
    } cases[] = {
        {335.1f, 335.1, R"({"single":335.1,"precise":335.1})"},
        {335.0f, 0.1, R"({"single":335.0,"precise":0.1})"},
        {1e-7f, 1e300, R"({"single":1e-07,"precise":1e+300})"},
        {std::numeric_limits<float>::max(), 0.0, R"({"single":3.4028235e+38,"precise":0.0})"},
        {std::numeric_limits<float>::denorm_min(), std::numeric_limits<double>::denorm_min(),
         R"({"single":1e-45,"precise":5e-324})"},
        {-0.3f, 2.0 / 3.0, R"({"single":-0.3,"precise":0.6666666666666666})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Numbers numbers{c.single, c.precise};
        const std::string text = ToJsonText(numbers);
        EXPECT_EQ(text, c.text);
        Numbers read;
        EXPECT_THAT(FromJsonText(text, read).errors, SizeIs(0));
        // Exact equality is meant here: the written text must lead back to the very same value,
        // not to a near one.
        EXPECT_EQ(read.single, c.single);
        EXPECT_EQ(read.precise, c.precise);
    }
}

// JSON has no form for NaN, so null takes its place and the rest of the text stays readable. The
// loss shows on both sides: a warning when writing, and an error when reading, where amount keeps
// its default of 335.
TEST(JsonRecordTest, NonFiniteNumbersAreWrittenAsNullWithAWarning) {
    LogCapture log;
    Everything e;
    e.amount = std::numeric_limits<float>::quiet_NaN();
    e.history = {{}, {}};
    const std::string text = ToJsonText(e);
    EXPECT_THAT(text, HasSubstr(R"("amount":null)"));
    EXPECT_TRUE(log.Contains("amount: nan cannot be written"));

    Everything read;
    EXPECT_THAT(FromJsonText(text, read).errors,
                ElementsAre(StartsWith("amount: expected a number, got null")));
    EXPECT_EQ(read.amount, 335.0f);
}

// One input with a single bad value. The path is what the error must start with, up to the colon.
struct BadValueCase {
    const char* text;
    const char* path;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadValueCase. Without it a failing case would be shown as the raw bytes of two pointers.
void PrintTo(const BadValueCase& c, std::ostream* os) {
    *os << c.text;
}

class LenientBadValueTest : public ::testing::TestWithParam<BadValueCase> {};

// The record starts out with its defaults, so equality with a new Everything proves that the bad
// value changed nothing.
TEST_P(LenientBadValueTest, KeepsTheDefaultAndLogsTheField) {
    LogCapture log;
    Everything read;
    const JsonReadResult result = FromJsonText(GetParam().text, read, {.source = "Save_Data"});
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(read, Everything{});
    // An ASSERT, because the next line reads errors[0] and needs it to exist.
    ASSERT_THAT(result.errors, ElementsAre(StartsWith(std::string(GetParam().path) + ": ")));
    // The source name is put in front only in the log; the strings in result.errors start with the
    // field path.
    EXPECT_EQ(log.Count("Save_Data: " + result.errors[0]), 1);
}

// Each row has to go wrong in exactly one place, as the test accepts a single error. 1e39 is a
// valid double but above the float maximum of about 3.4e38. 2.5 is refused for an integer field,
// while a whole number such as 5000.0 is accepted in the clamping test. In the last row the object
// given for target is ignored, which leaves filled as the only problem.
INSTANTIATE_TEST_SUITE_P(
    JsonRecordTest, LenientBadValueTest,
    ::testing::Values(BadValueCase{R"({"count": "12"})", "count"},    // wrong type
                      BadValueCase{R"({"count": 2.5})", "count"},     // not whole
                      BadValueCase{R"({"amount": 1e39})", "amount"},  // infinite as a float
                      BadValueCase{R"({"amount": null})", "amount"}, BadValueCase{R"({"flag": 1})", "flag"},
                      BadValueCase{R"({"text": 5})", "text"},
                      BadValueCase{R"({"shade": 7})", "shade"},  // unknown enum value
                      BadValueCase{R"({"shade": -1})", "shade"},
                      BadValueCase{R"({"shade": "Purple"})", "shade"},
                      BadValueCase{R"({"bare": 256})", "bare"},     // beyond its uint8_t
                      BadValueCase{R"({"bare": "High"})", "bare"},  // no names to look up
                      BadValueCase{R"({"stats": [1]})", "stats"},
                      BadValueCase{R"({"stats": {"level": "high"}})", "stats.level"},
                      BadValueCase{R"({"position": {"x": "left"}})", "position.x"},
                      BadValueCase{R"({"history": {"level": 1}})", "history"},
                      BadValueCase{R"({"target": {"path": 3}, "filled": 0})",
                                   "filled"}));  // references ignored

// The expect function turns a default Everything into the record the read should give, so a case
// names only the fields that change. The message is the start of the one expected error.
struct AdjustedCase {
    const char* text;
    std::function<void(Everything&)> expect;
    const char* message;
};

TEST(JsonRecordTest, LenientReadClampsAndCutsOutOfLimitValues) {
    // The large total is 2^64 - 1, which has no limits declared but is still held to the range of
    // its 64-bit signed type. In the text case five letters and three two-byte ones make 11 bytes;
    // a cut at 8 would split a letter, so the cut falls back to 7.
    const AdjustedCase cases[] = {
        {R"({"count": -5})", [](Everything& e) { e.count = 0; },
         "count: -5 is below the minimum 0; clamped to 0"},
        {R"({"count": 5000.0})", [](Everything& e) { e.count = 1000; },
         "count: 5000 is above the maximum 1000; clamped to 1000"},
        // beyond 32 and 64 bits: clamped like any other value out of its limits, never reset
        {R"({"count": 3000000000})", [](Everything& e) { e.count = 1000; },
         "count: 3000000000 is above the maximum 1000; clamped to 1000"},
        {R"({"count": -1e300})", [](Everything& e) { e.count = 0; },
         "count: -1e+300 is below the minimum 0; clamped to 0"},
        {R"({"total": 18446744073709551615})", [](Everything& e) { e.total = INT64_MAX; },
         "total: 18446744073709551615 does not fit a 64-bit integer; clamped to 9223372036854775807"},
        {R"({"history": [{"levels": [3, -2]}]})",
         [](Everything& e) {
             e.history = {{0, {3, 0}}};
         },
         "history[0].levels[1]: -2 is below the minimum 0"},
        // cut at a character boundary: the 8th byte is inside the second "é"
        {R"({"text": "abcdeééé"})", [](Everything& e) { e.text = "abcdeé"; },
         "text: string of 11 bytes cut to 7"},
        {R"({"curve": [1, 2, 3, 4]})",
         [](Everything& e) {
             e.curve = {1, 2, 3};
         },
         "curve: expected 3 elements, got 4"},
        {R"({"curve": [1]})",
         [](Everything& e) {
             // The two elements missing from the input come out as 0, which is also their default.
             e.curve = {1, 0, 0};
         },
         "curve: expected 3 elements, got 1"},
    };
    for (const AdjustedCase& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        Everything read;
        const JsonReadResult result = FromJsonText(c.text, read);
        Everything expected;
        c.expect(expected);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(read, expected);
        EXPECT_THAT(result.errors, ElementsAre(StartsWith(c.message)));
        EXPECT_TRUE(log.Contains(c.message));
    }
}

// No maximum length is declared for values, so the limit of 100000 that applies here is the one a
// field gets by default. Cutting gives one error for the whole array and not one for each dropped
// element.
TEST(JsonRecordTest, HugeArraysAreCutToMaxLength) {
    struct Numbers {
        std::vector<int> values;
        void VisitFields(FieldVisitor& v) { v("values", values); }
    };
    std::string text = R"({"values": [)";
    text.reserve(20'000'100);
    for (int i = 0; i < 10'000'000; ++i) text += "1,";
    // Turns the last comma into the closing bracket, since JSON allows no comma after the last
    // element.
    text.back() = ']';
    text += '}';

    LogCapture log;
    Numbers read;
    const JsonReadResult result = FromJsonText(text, read);
    EXPECT_TRUE(result.ok);
    EXPECT_THAT(read.values, AllOf(SizeIs(100'000), Each(1)));
    EXPECT_THAT(result.errors, ElementsAre("values: 10000000 elements, cut to the first 100000"));
    EXPECT_TRUE(log.Contains("values: 10000000 elements, cut to the first 100000"));
}

// Each of the 1000 numbers is a wrong type for a list of strings. The first 100 are listed and one
// closing line counts the rest, which gives 101 entries and 1000 - 100 = 900 in the text. The log
// is held to the same 100.
TEST(JsonRecordTest, ProblemsListedPerReadAreCapped) {
    std::string text = R"({"names": [)";
    for (int i = 0; i < 1000; ++i) text += "0,";
    text.back() = ']';
    text += '}';
    LogCapture log;
    Everything read;
    const JsonReadResult result = FromJsonText(text, read);
    EXPECT_THAT(result.errors, SizeIs(101));
    EXPECT_EQ(result.errors.back(), "900 more problems not listed");
    EXPECT_EQ(log.Count("names["), 100);
}

TEST(JsonRecordTest, UnreadableTextIsOneErrorAndLeavesTheRecordUntouched) {
    const std::string cases[] = {
        "",
        R"({"count": 5, "text": "ab)",  // truncated
        R"({"count": 5,)",
        R"({"amount": NaN})",
        R"({"amount": 1e400})",
        R"({"count": 1} trailing)",
        R"([1, 2])",  // valid JSON but not a record
        "null",
        std::string(100'000, '['),  // deep enough to break a recursive parser
        R"({"text": ")" + std::string(1'000'000, 'x'),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        LogCapture log;
        // Starts from a filled record so that a partly applied read would show: two of the cut-off
        // texts hold a count of 5, which must not replace the 42.
        Everything read = Filled();
        const JsonReadResult result = FromJsonText(text, read);
        EXPECT_FALSE(result.ok);
        ASSERT_THAT(result.errors, SizeIs(1));
        EXPECT_LT(result.errors[0].size(), 400u);  // quotes of the input stay short
        EXPECT_TRUE(log.Contains(result.errors[0]));
        EXPECT_EQ(read, Filled());
    }
}

// A strict read does not stop at the first problem: all eight are expected from one call, in any
// order. A value of the wrong shape, such as the array given for position, counts as one problem
// and not one for each element.
TEST(JsonRecordTest, StrictReadReportsEveryProblemWithItsPath) {
    const char* text = R"({
        "count": 1, "count": 2, "bogus": true, "shade": 9,
        "stats": {"level": 2000, "extra": 1},
        "history": [{"level": 1}, {"level": "x"}],
        "grid": [[1, "x"]],
        "position": [1, 2, 3]
    })";
    LogCapture log;
    Everything read;
    const JsonReadResult result = FromJsonText(text, read, {.strict = true});
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.errors,
                UnorderedElementsAre("count: duplicate field", "bogus: unknown field",
                                     StartsWith("shade: 9 is not a known value"),
                                     StartsWith("stats.level: 2000 is above"), "stats.extra: unknown field",
                                     StartsWith("history[1].level: expected an integer"),
                                     StartsWith("grid[0][1]: expected an integer"),
                                     "position: expected an object, got array"));
    EXPECT_EQ(log.Count("unknown field"), 2);
    EXPECT_EQ(read.count, 1);  // the first of two equal keys is the one read
}

TEST(JsonRecordTest, StrictReadTakesEnumNamesAndResolvesReferences) {
    std::vector<std::string> asked;
    // The resolver gets the raw JSON value and the field to fill. When it returns false, its error
    // text is reported with the field path in front, as in "target: expected an object path".
    const JsonReadOptions options{
        .strict = true,
        .resolveReference = [&asked](const Json& value, ReferenceField& field, std::string& error) {
            asked.push_back(value.dump());
            if (!value.is_string()) {
                error = "expected an object path";
                return false;
            }
            // The cast throws if the field is some other ReferenceField; LinkField is the only
            // kind these records hand out.
            dynamic_cast<LinkField&>(field).link.target = value.get<std::string>();
            return true;
        }};

    Everything read;
    JsonReadResult result =
        FromJsonText(R"({"shade": "Gold", "shades": ["Sand", 1], "target": "Temple/Priest"})", read, options);
    EXPECT_TRUE(result.ok);
    EXPECT_THAT(result.errors, SizeIs(0));
    EXPECT_EQ(read.shade, Shade::Gold);
    // Names and integers may be mixed in one array: "Sand" is looked up by name and 1 is Stone.
    EXPECT_THAT(read.shades, ElementsAre(Shade::Sand, Shade::Stone));
    EXPECT_EQ(read.target.target, "Temple/Priest");

    result = FromJsonText(R"({"stats": {"level": 1}, "target": 5})", read, options);
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.errors, ElementsAre("target: expected an object path"));
    // The values were recorded with dump, so the string carries its JSON quotes and the number
    // does not.
    EXPECT_THAT(asked, ElementsAre(R"("Temple/Priest")", "5"));

    // Without a resolver only an empty reference can be read.
    result = FromJsonText(R"({"target": ""})", read, {.strict = true});
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(read.target.target, "");
    result = FromJsonText(R"({"target": "Temple/Priest"})", read, {.strict = true});
    EXPECT_THAT(result.errors, ElementsAre(StartsWith("target: cannot resolve")));
}

TEST(JsonRecordTest, ParsedDocumentsMayHoldValuesNoTextCan) {
    // A list of pairs that each start with a string becomes a JSON object. It is built in memory
    // because no parser would let NaN or infinity through.
    Json json = {{"amount", std::numeric_limits<double>::quiet_NaN()},
                 {"seconds", std::numeric_limits<double>::infinity()},
                 {"text", "\xff\xfe"}};
    Everything read;
    const JsonReadResult result = FromJson(json, read, {.strict = true});
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.errors, ElementsAre("amount: not a finite number", "seconds: not a finite number"));
    // The text is stored byte for byte even though the read as a whole is not ok. Each of its two
    // stray bytes then becomes one replacement character when written.
    EXPECT_EQ(read.text, "\xff\xfe");
    // Text that is not UTF-8 is written with replacement characters rather than failing the save.
    EXPECT_THAT(ToJsonText(read), HasSubstr("\"text\":\"\xEF\xBF\xBD\xEF\xBF\xBD\""));
}

}  // namespace
}  // namespace nw
