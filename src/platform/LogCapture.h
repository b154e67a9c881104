#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Debug.h"

namespace nw {

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;  ///< the message exactly as logged, without pattern decorations
};

/// Test helper: while alive, receives every line logged through the default logger (Debug::Log and
/// friends), in order. Several captures may be alive at once; each sees every line logged during its own
/// lifetime. Implemented as an spdlog sink attached to the logger's sink list for the capture's lifetime.
/// Lines() returns a reference to the internal list: read it while no other thread is logging.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const;
    /// True when any captured line contains `substring`.
    bool Contains(std::string_view substring) const;
    /// Number of captured lines that contain `substring`.
    int Count(std::string_view substring) const;
    void Clear();

    class Sink;  // defined in LogCapture.cpp

private:
    std::shared_ptr<Sink> sink_;
};

}  // namespace nw
