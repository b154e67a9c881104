/*
 * Collects log messages in memory through a sink that the constructor attaches to the logger and
 * the destructor detaches. The spdlog base class holds its mutex while it calls sink_it_, and
 * Count and Clear take that same mutex, so neither meets a half-written list.
 */
#include "platform/LogCapture.h"

#include <algorithm>
#include <mutex>

#include <spdlog/sinks/base_sink.h>

namespace nw {

namespace detail {
// Defined in Debug.cpp.
void AttachLogSink(const std::shared_ptr<spdlog::sinks::sink>& sink);
void DetachLogSink(const std::shared_ptr<spdlog::sinks::sink>& sink);
}  // namespace detail

class LogCapture::Sink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<LogLine> lines;

    // Exposes the protected mutex of base_sink so that LogCapture can lock out logging threads
    // from outside.
    std::mutex& Mutex() { return mutex_; }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // Levels below warn stay Info, as does `off`, which ranks above critical and would
        // otherwise count as an Error.
        LogLevel level = LogLevel::Info;
        if (msg.level == spdlog::level::warn) {
            level = LogLevel::Warning;
        } else if (msg.level >= spdlog::level::err && msg.level != spdlog::level::off) {
            level = LogLevel::Error;
        }
        lines.push_back(LogLine{level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
    detail::AttachLogSink(sink_);
}

LogCapture::~LogCapture() {
    detail::DetachLogSink(sink_);
}

const std::vector<LogLine>& LogCapture::Lines() const {
    return sink_->lines;
}

bool LogCapture::Contains(std::string_view substring) const {
    return Count(substring) > 0;
}

int LogCapture::Count(std::string_view substring) const {
    std::lock_guard lock(sink_->Mutex());
    return static_cast<int>(std::count_if(sink_->lines.begin(), sink_->lines.end(), [&](const LogLine& line) {
        return line.text.find(substring) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(sink_->Mutex());
    sink_->lines.clear();
}

}  // namespace nw
