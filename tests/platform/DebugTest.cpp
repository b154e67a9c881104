/*
 * Checks where log lines go: to captures in memory, to stderr and to a log file. Captures receive
 * the bare text and level, stderr the bare text and a newline, and the file a line with time and
 * level in front. The logger is shared by the whole process, so the fixture silences stderr during
 * each test and afterwards sets logging up again without a file. The file tests also check the
 * permissions of what the logger opens or creates.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/Debug.h"
#include "platform/LogCapture.h"
#include "support/TempDirectory.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a check that some text is absent means
// something only beside one that finds text in the same file.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The mask keeps the permission bits and drops the file type. A failed stat gives 0, which cannot
// pass for the 0600 or 0700 the tests expect.
unsigned Mode(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777u) : 0u;
}

// Keeps the terminal quiet, and leaves the logger as the other tests expect it: no file sink.
class DebugTest : public ::testing::Test {
protected:
    void TearDown() override { InitLogging(); }

    ScopedStderrSilence quiet;
};

TEST_F(DebugTest, CaptureSeesExactTextsAndLevels) {
    LogCapture capture;
    // Braces and percent signs must come through as they are, so the message may not be treated as
    // a format string.
    Debug::Log("plain {} braces {0} and 100%");
    Debug::LogWarning("careful");
    Debug::LogError("broken");

    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Lines()[0].text, "plain {} braces {0} and 100%");
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(capture.Lines()[1].text, "careful");
    EXPECT_EQ(capture.Lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(capture.Lines()[2].text, "broken");
    EXPECT_EQ(capture.Lines()[2].level, LogLevel::Error);
}

TEST_F(DebugTest, NestedCapturesEachSeeTheirLifetime) {
    LogCapture outer;
    Debug::Log("before");
    {
        LogCapture inner;
        Debug::Log("during");
        EXPECT_FALSE(inner.Contains("before"));
        EXPECT_TRUE(inner.Contains("during"));
    }
    Debug::Log("after");
    // Three lines show that the inner capture neither took "during" from the outer one nor cut it
    // off on leaving scope.
    ASSERT_EQ(outer.Lines().size(), 3u);
    EXPECT_EQ(outer.Lines()[2].text, "after");
}

TEST_F(DebugTest, CountAndClear) {
    LogCapture capture;
    Debug::Log("tick 1");
    Debug::Log("tick 2");
    Debug::Log("tock");
    // Matches by substring: "tick 1" and "tick 2" count, "tock" does not.
    EXPECT_EQ(capture.Count("tick"), 2);
    EXPECT_EQ(capture.Count("nothing"), 0);
    capture.Clear();
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_FALSE(capture.Contains("tick"));
}

TEST_F(DebugTest, StderrGetsTheLineExactlyUnlessSilenced) {
    InitLogging();
    ::testing::internal::CaptureStderr();
    // Undoes the silence that the fixture's member put in place.
    SetStderrLogging(true);
    EXPECT_TRUE(IsStderrLoggingEnabled());
    Debug::LogWarning("to the terminal");
    {
        ScopedStderrSilence silence;
        EXPECT_FALSE(IsStderrLoggingEnabled());
        Debug::Log("silenced");
    }
    SetStderrLogging(false);
    Debug::Log("silenced too");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "to the terminal\n");
}

TEST_F(DebugTest, FileSinkAppendsDecoratedLinesToAPrivateFile) {
    test::TempDirectory dir;
    const fs::path file = dir.Path() / "logs" / "game.log";
    fs::create_directories(file.parent_path());
    { std::ofstream(file) << "earlier line\n"; }
    // Starts the file at mode 0604, so the 0600 expected at the end shows that opening an existing
    // log tightens its permissions.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);

    InitLogging(file);
    InitLogging(file);  // idempotent: still one copy of each line
    Debug::Log("first");
    Debug::LogError("second");

    // Read while the file sink is still in place, so both lines must have reached the file
    // already.
    const std::string text = ReadFile(file);
    EXPECT_EQ(text.rfind("earlier line\n", 0), 0u) << text;
    const std::regex expected(
        "earlier line\n"
        "\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] \\[info\\] first\n"
        "\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] \\[error\\] second\n");
    // regex_match must cover the whole text, so a doubled line from the second InitLogging would
    // fail here.
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
    EXPECT_EQ(Mode(file), 0600u);
}

TEST_F(DebugTest, AnotherFileReplacesTheFileSink) {
    test::TempDirectory dir;
    const fs::path first = dir.Path() / "first.log";
    // The folder "new" does not exist yet; InitLogging has to create it, with mode 0700.
    const fs::path second = dir.Path() / "new" / "second.log";
    InitLogging(first);
    Debug::Log("one");
    InitLogging(second);
    Debug::Log("two");
    // Without a path the file sink is removed, so "three" reaches neither file.
    InitLogging();
    Debug::Log("three");

    EXPECT_NE(ReadFile(first).find("one"), std::string::npos);
    EXPECT_EQ(ReadFile(first).find("two"), std::string::npos);
    EXPECT_EQ(ReadFile(second).find("one"), std::string::npos);
    EXPECT_NE(ReadFile(second).find("two"), std::string::npos);
    EXPECT_EQ(ReadFile(second).find("three"), std::string::npos);
    EXPECT_EQ(Mode(second), 0600u);
    EXPECT_EQ(Mode(second.parent_path()), 0700u);
}

TEST_F(DebugTest, UnopenableLogFileIsReportedAndLoggingGoesOn) {
    test::TempDirectory dir;
    // Set up before InitLogging so that it also sees the report InitLogging makes itself.
    LogCapture capture;
    InitLogging(dir.Path());  // a directory, not a file
    Debug::Log("still logging");
    EXPECT_EQ(capture.Count("Cannot open log file"), 1);
    EXPECT_TRUE(capture.Contains("still logging"));
}

}  // namespace
}  // namespace nw
