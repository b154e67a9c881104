/*
 * Checks how marked-up text is split into runs, each with one style and one line number.
 * ParseRichText gets a base colour and size, applies the tags it knows and leaves other brackets
 * as text; PlainTextRuns only splits lines. The tables state expected runs as Want values, and
 * ExpectRuns compares them with the result. A further test feeds very long or oddly broken input
 * and checks limits that must hold for every run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RichText.h"

namespace nw {
namespace {

// No component is 0 or 1 except alpha, so a run that wrongly falls back to black or white shows
// up.
constexpr Color kBase{0.2f, 0.4f, 0.6f, 1.0f};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr float kSize = 40.0f;

struct Want {
    std::string text;
    Color color = kBase;
    float size = kSize;
    bool bold = false;
    int line = 0;
};

// Used only in the message of a count mismatch, where comparing run by run would not be possible.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string text;
    for (const TextRun& run : runs) {
        text += "[" + std::to_string(run.line) + " '" + run.text + "' " + std::to_string(run.size) +
                (run.bold ? " bold" : "") + " rgba " + std::to_string(run.color.r) + "," +
                std::to_string(run.color.g) + "," + std::to_string(run.color.b) + "," +
                std::to_string(run.color.a) + "] ";
    }
    return text;
}

void ExpectRuns(const std::vector<TextRun>& actual, const std::vector<Want>& expected,
                const std::string& where) {
    std::vector<TextRun> wanted;
    // Fills TextRun by position, so this order must match its declaration.
    for (const Want& run : expected) wanted.push_back({run.text, run.color, run.size, run.bold, run.line});
    // The assertion guards the indexing below. It leaves only this helper, so the caller goes on
    // with its next case.
    ASSERT_EQ(actual.size(), wanted.size()) << where << ": " << Describe(actual);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_EQ(actual[i].text, wanted[i].text) << where << ", run " << i;
        EXPECT_EQ(actual[i].line, wanted[i].line) << where << ", run " << i;
        EXPECT_EQ(actual[i].bold, wanted[i].bold) << where << ", run " << i;
        EXPECT_NEAR(actual[i].size, wanted[i].size, 1e-4f) << where << ", run " << i;
        // The tolerance is finer than one step of an 8-bit channel (1/255, about 0.0039), so a hex
        // digit read wrongly is still caught.
        EXPECT_NEAR(actual[i].color.r, wanted[i].color.r, 1e-3f) << where << ", run " << i;
        EXPECT_NEAR(actual[i].color.g, wanted[i].color.g, 1e-3f) << where << ", run " << i;
        EXPECT_NEAR(actual[i].color.b, wanted[i].color.b, 1e-3f) << where << ", run " << i;
        EXPECT_NEAR(actual[i].color.a, wanted[i].color.a, 1e-3f) << where << ", run " << i;
    }
}

// Colour, size and bold are tracked separately, and closing one returns to what was open before
// it. In "<size=20>a<size=50%>b" the percentage applies to the enclosing 20, not the base 40, so b
// is 10. In "<b>a<b>b</b>c</b>d" the first closing tag leaves one bold open, so c is still bold
// and "abc" stays a single run. A "\r\n" pair counts as one break.
TEST(UiRichTextTest, TagsStyleRunsAndEverythingElseStaysText) {
    const struct {
        const char* name;
        std::string text;
        std::vector<Want> runs;
    } cases[] = {
        {"plain", "Coins", {{"Coins"}}},
        {"empty text is one empty line", "", {{""}}},
        {"hex colour", "a<color=#FF0000>b</color>c", {{"a"}, {"b", kRed}, {"c"}}},
        {"hex colour with alpha, any case", "<color=#0000Ff80>x", {{"x", {0, 0, 1, 128.0f / 255.0f}}}},
        {"named colours",
         "<color=red>r</color><color=Gray>g</color><color=orange>o",
         {{"r", kRed}, {"g", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}}, {"o", {1, 165 / 255.0f, 0, 1}}}},
        {"nested colours stack",
         "<color=red>a<color=blue>b</color>c</color>d",
         {{"a", kRed}, {"b", kBlue}, {"c", kRed}, {"d"}}},
        {"absolute and relative sizes stack",
         "<size=20>a<size=50%>b</size>c</size>d",
         {{"a", kBase, 20}, {"b", kBase, 10}, {"c", kBase, 20}, {"d"}}},
        {"bold nests by count", "<b>a<b>b</b>c</b>d", {{"abc", kBase, kSize, true}, {"d"}}},
        {"kinds close independently",
         "<b><color=red>a</b>b</color>",
         {{"a", kRed, kSize, true}, {"b", kRed}}},
        {"line breaks keep the style",
         "<color=red>a\nb</color>\n\nc\r\nd",
         {{"a", kRed},
          {"b", kRed, kSize, false, 1},
          {"", kBase, kSize, false, 2},
          {"c", kBase, kSize, false, 3},
          {"d", kBase, kSize, false, 4}}},
        {"a trailing break makes an empty last line", "a\n", {{"a"}, {"", kBase, kSize, false, 1}}},
        {"an empty line takes the size open there",
         "<size=10>\n</size>x",
         {{"", kBase, 10}, {"x", kBase, kSize, false, 1}}},
        {"stray closing tags vanish", "</b>a</color></size>b", {{"ab"}}},
        {"unknown tags are text", "<i>a</i> <u>", {{"<i>a</i> <u>"}}},
        {"malformed colours are text",
         "<color=#12345>a<color=#GG0000>b<color=mauve>c<color=>d",
         {{"<color=#12345>a<color=#GG0000>b<color=mauve>c<color=>d"}}},
        {"malformed sizes are text",
         "<size=-3>a<size=1e3>b<size=nan>c<size=%>d<size=1.2.3>e",
         {{"<size=-3>a<size=1e3>b<size=nan>c<size=%>d<size=1.2.3>e"}}},
        {"comparisons are text", "1 < 2 > 0 <3", {{"1 < 2 > 0 <3"}}},
        {"a bracket inside a tag restarts it", "<<b>x", {{"<"}, {"x", kBase, kSize, true}}},
        {"unclosed tag at the end", "a<color=red", {{"a<color=red"}}},
        {"huge sizes are capped", "<size=99999999>a", {{"a", kBase, 10000}}},
        {"multi-byte text passes through",
         "caf\xC3\xA9 <b>\xE2\x82\xAC</b>",
         {{"caf\xC3\xA9 "}, {"\xE2\x82\xAC", kBase, kSize, true}}},
    };
    for (const auto& c : cases) ExpectRuns(ParseRichText(c.text, kBase, kSize), c.runs, c.name);
}

// No time is measured, but a parser that searched the rest of the text again for every '<' would
// need some 20 billion steps on the 200,000 brackets, and the run would appear to hang.
TEST(UiRichTextTest, HostileTextEndsInTimeWithoutTagsOrBreaksInRuns) {
    const std::string many(200000, '<');
    std::string deep;
    for (int i = 0; i < 20000; ++i) deep += "<size=200%><color=red><b>";
    deep += "x";
    // There are 10,000 more closing tags of each kind than opening ones, so popping must cope with
    // empty stacks.
    for (int i = 0; i < 30000; ++i) deep += "</b></color></size>";
    std::string longTag = "<color=" + std::string(100000, 'a') + ">";
    // The explicit length 5 keeps the zero characters; without it the string would end at the
    // first one and be empty.
    const std::string texts[] = {many,          deep, longTag, std::string("\0<b>\0", 5), ">>>><<<<", "<\n>",
                                 "<size=\n10>", "<b", "</",    std::string(50000, '\n')};
    for (const std::string& text : texts) {
        const std::vector<TextRun> runs = ParseRichText(text, kBase, kSize);
        // Even text without visible characters must give at least one run.
        ASSERT_FALSE(runs.empty());
        for (const TextRun& run : runs) {
            EXPECT_EQ(run.text.find('\n'), std::string::npos);
            EXPECT_GE(run.size, 0.0f);
            EXPECT_LE(run.size, 10000.0f);
        }
    }
    // Brackets that open no tag all stay in the first run, with none lost.
    EXPECT_EQ(ParseRichText(many, kBase, kSize).front().text, many);
    const std::vector<TextRun> nested = ParseRichText(deep, kBase, kSize);
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0].text, "x");
    // Eight doublings already take 40 to 10,240, above the cap, so the remaining ones must neither
    // exceed it nor overflow.
    EXPECT_EQ(nested[0].size, 10000.0f);
    // 50,000 breaks make 50,001 lines, numbered from 0.
    EXPECT_EQ(ParseRichText(std::string(50000, '\n'), kBase, kSize).back().line, 50000);
}

// Tags remain literal characters here, while "\r\n" still counts as one break and leaves no
// carriage return behind.
TEST(UiRichTextTest, PlainTextOnlyBreaksLines) {
    ExpectRuns(PlainTextRuns("<b>a</b>\r\nb", kBase, kSize), {{"<b>a</b>"}, {"b", kBase, kSize, false, 1}},
               "plain");
}

}  // namespace
}  // namespace nw
