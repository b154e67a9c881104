/*
 * Logs what a running window costs: resident memory, frame drawing times and the share of a CPU
 * core in use. AddFrame sums frame times; Tick turns them into one log line once the caller's
 * clock reaches the next due time, then clears them. lastLine_ and lastCpu_ mark the same moment,
 * so they must move together.
 */
#include "WindowReport.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "platform/Debug.h"

namespace nw {

namespace {

double ProcessCpuSeconds() {
    const std::clock_t used = std::clock();  // every thread of the process, the driver's too
    return used == static_cast<std::clock_t>(-1) ? 0.0 : static_cast<double>(used) / CLOCKS_PER_SEC;
}

}  // namespace

std::optional<ResidentMemory> ReadResidentMemory() {
    std::ifstream status("/proc/self/status");
    if (!status) return std::nullopt;
    ResidentMemory memory;
    bool found = false;
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string key;
        double kilobytes = 0.0;
        // Lines whose second field is no number are skipped; the sizes wanted here are given in
        // kB.
        if (!(fields >> key >> kilobytes)) continue;
        if (key == "VmRSS:") {
            memory.currentMb = kilobytes / 1024.0;
            found = true;
        } else if (key == "VmHWM:") {
            memory.peakMb = kilobytes / 1024.0;
        }
    }
    if (!found) return std::nullopt;
    return memory;
}

// The floor of 0.1 s keeps the catch-up loop in Tick finite for a zero or negative interval.
WindowReport::WindowReport(double interval)
    : interval_(std::max(interval, 0.1)), nextLine_(interval_), lastCpu_(ProcessCpuSeconds()) {}

void WindowReport::AddFrame(double drawSeconds) {
    ++frames_;
    drawTotal_ += drawSeconds;
    drawLongest_ = std::max(drawLongest_, drawSeconds);
}

void WindowReport::Tick(double now) {
    if (now < nextLine_) return;
    const double cpu = ProcessCpuSeconds();
    const std::optional<ResidentMemory> memory = ReadResidentMemory();
    const std::string resident =
        memory ? fmt::format("resident {:.1f} MB (peak {:.1f} MB)", memory->currentMb, memory->peakMb)
               : std::string("resident memory unknown on this system");
    const double drawMean = frames_ > 0 ? drawTotal_ / frames_ : 0.0;
    // 2 s of CPU time over 10 s reads as 20 %, and several busy threads can pass 100 %. The
    // divisor stays above zero because nextLine_ lies past lastLine_.
    Debug::Log(
        fmt::format("Window at {:.0f} s: {}, {} frames drawn in {:.2f} ms on average ({:.2f} ms at most), "
                    "process busy {:.0f} % of one core",
                    now, resident, frames_, drawMean * 1000.0, drawLongest_ * 1000.0,
                    100.0 * (cpu - lastCpu_) / (now - lastLine_)));
    // A late call logs once: with an interval of 10, a first call at 35 moves the next line to 40.
    lastLine_ = now;
    while (nextLine_ <= now) nextLine_ += interval_;  // on a fixed beat, so the last one lands on time
    lastCpu_ = cpu;
    frames_ = 0;
    drawTotal_ = 0.0;
    drawLongest_ = 0.0;
}

}  // namespace nw
