#pragma once

#include <filesystem>
#include <string_view>

/// Diagnostic log: plain text lines, for people reading a terminal or a log file.
/// Lines go through spdlog's default logger (configured by InitLogging, or lazily with stderr only
/// on the first Log call); spdlog itself is an implementation detail of the .cpp files.
/// Every function here is safe to call from any thread.
namespace nw::Debug {

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

}  // namespace nw::Debug

namespace nw {

/// Severity of a diagnostic line (spdlog's trace/debug map to Info, critical to Error).
enum class LogLevel { Info, Warning, Error };

/// Configures the default logger: each line exactly as given ("%v") to stderr, plus, when logFile is
/// non-empty, a file sink appending to that file with the pattern "[%Y-%m-%d %H:%M:%S.%e] [%l] %v".
/// Idempotent. Calling it again with another file replaces the file sink; with an empty path it removes
/// it. The file (and, if missing, its parent directory) is created readable by the user only (0600 /
/// 0700); an existing file is tightened to 0600. When the file cannot be opened, an error line is logged
/// and logging goes on without a file sink. Every line is flushed as it is written.
void InitLogging(const std::filesystem::path& logFile = {});

/// Turns the stderr copy of the log on or off (tests and benchmarks silence it). The file sink and any
/// LogCapture keep receiving lines. InitLogging does not change this setting.
void SetStderrLogging(bool enabled);
bool IsStderrLoggingEnabled();

/// Silences the stderr copy of the log for its lifetime, then restores the previous setting.
class ScopedStderrSilence {
public:
    ScopedStderrSilence() : wasEnabled_(IsStderrLoggingEnabled()) { SetStderrLogging(false); }
    ~ScopedStderrSilence() { SetStderrLogging(wasEnabled_); }
    ScopedStderrSilence(const ScopedStderrSilence&) = delete;
    ScopedStderrSilence& operator=(const ScopedStderrSilence&) = delete;

private:
    bool wasEnabled_;
};

}  // namespace nw
