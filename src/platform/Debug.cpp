#include "platform/Debug.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "platform/DataPaths.h"

namespace nw {

namespace detail {
// Shared with LogCapture.cpp (declared there too): attach / detach an extra sink.
void AttachLogSink(const std::shared_ptr<spdlog::sinks::sink>& sink);
void DetachLogSink(const std::shared_ptr<spdlog::sinks::sink>& sink);
}  // namespace detail

namespace {

constexpr const char* kStderrPattern = "%v";
constexpr const char* kFilePattern = "[%Y-%m-%d %H:%M:%S.%e] [%l] %v";

// The logger has one sink, a thread-safe distributor, so sinks can be added and removed while other
// threads log (spdlog's logger::sinks() vector itself is not safe to change concurrently).
struct LoggingState {
    std::shared_ptr<spdlog::sinks::dist_sink_mt> distributor =
        std::make_shared<spdlog::sinks::dist_sink_mt>();
    std::shared_ptr<spdlog::sinks::stderr_sink_mt> stderrSink =
        std::make_shared<spdlog::sinks::stderr_sink_mt>();
    std::shared_ptr<spdlog::logger> logger;
    std::mutex configMutex;  // guards fileSink
    std::shared_ptr<spdlog::sinks::sink> fileSink;

    LoggingState() {
        stderrSink->set_pattern(kStderrPattern);
        distributor->add_sink(stderrSink);
        logger = std::make_shared<spdlog::logger>("nilework", distributor);
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::trace);  // every line reaches the file at once
    }
};

// Never destroyed: lines logged from static destructors must still find the logger.
LoggingState& State() {
    static LoggingState* state = [] {
        auto* s = new LoggingState();
        spdlog::set_default_logger(s->logger);
        return s;
    }();
    return *state;
}

spdlog::logger& DefaultLogger() {
    State();  // installs our logger on first use
    return *spdlog::default_logger_raw();
}

void Write(spdlog::level::level_enum level, std::string_view message) {
    DefaultLogger().log(level, spdlog::string_view_t(message.data(), message.size()));
}

// Creates (or tightens) the log file with mode 0600 so spdlog's fopen("ab") finds it private.
bool PrepareLogFile(const std::filesystem::path& file, std::string& error) {
    const auto parent = file.parent_path();
    std::error_code ec;
    if (!parent.empty() && !std::filesystem::exists(parent, ec)) {
        if (!EnsurePrivateDirectory(parent)) {
            error = "cannot create directory " + parent.string();
            return false;
        }
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const bool ok = ::fchmod(fd, 0600) == 0;
    if (!ok) error = std::strerror(errno);
    ::close(fd);
    return ok;
}

}  // namespace

namespace detail {
void AttachLogSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
    State().distributor->add_sink(sink);
}
void DetachLogSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
    State().distributor->remove_sink(sink);
}
}  // namespace detail

void InitLogging(const std::filesystem::path& logFile) {
    LoggingState& state = State();
    spdlog::set_default_logger(state.logger);  // again, in case something else replaced it

    std::string failure;
    {
        std::lock_guard lock(state.configMutex);
        // Open the new sink before dropping the old one, so no line is lost in between. The same file
        // is reopened too: it may have been moved or deleted since.
        std::shared_ptr<spdlog::sinks::sink> newSink;
        if (!logFile.empty()) {
            std::string error;
            if (PrepareLogFile(logFile, error)) {
                try {
                    newSink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(logFile.string(), false);
                    newSink->set_pattern(kFilePattern);
                } catch (const spdlog::spdlog_ex& e) {
                    error = e.what();
                }
            }
            if (!newSink) failure = "Cannot open log file " + logFile.string() + ": " + error;
        }
        if (newSink) state.distributor->add_sink(newSink);
        if (state.fileSink) state.distributor->remove_sink(state.fileSink);
        state.fileSink = std::move(newSink);
    }
    if (!failure.empty()) Debug::LogError(failure);  // outside the lock: logging takes the sink locks
}

void SetStderrLogging(bool enabled) {
    State().stderrSink->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

bool IsStderrLoggingEnabled() {
    return State().stderrSink->level() != spdlog::level::off;
}

namespace Debug {
void Log(std::string_view message) {
    Write(spdlog::level::info, message);
}
void LogWarning(std::string_view message) {
    Write(spdlog::level::warn, message);
}
void LogError(std::string_view message) {
    Write(spdlog::level::err, message);
}
}  // namespace Debug

}  // namespace nw
