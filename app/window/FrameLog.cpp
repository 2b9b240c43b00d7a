/*
 * Gathers one text line per frame in memory and puts them all on disk in a single pass at the end,
 * so no file is written between frames. The process figures come from Linux's /proc at the moment
 * they are needed: the age at the first presented frame, the memory peak while writing. Ended has
 * to come before Write, which otherwise records -1 for it.
 */
#include "app/window/FrameLog.hpp"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/Log.hpp"

namespace sevenfold {

void FrameLog::Add(double seconds, double updateMs, double drawMs, bool pressed, bool moving,
                   bool drawn) {
    char line[96];
    std::snprintf(line, sizeof line, "%.4f %.3f %.3f %d %d %d\n", seconds, updateMs, drawMs,
                  pressed ? 1 : 0, moving ? 1 : 0, drawn ? 1 : 0);
    lines_ += line;
}

void FrameLog::FirstFramePresented() {
    // Negative means not yet set, so calls after later frames leave the first figure alone.
    if (firstFrameMs_ < 0) {
        firstFrameMs_ = ProcessAgeSeconds() * 1000;
    }
}

bool FrameLog::Write() const {
    std::ofstream out(path_);
    out << lines_;
    out << "# first-frame " << firstFrameMs_ << "\n";
    out << "# peak-rss " << PeakResidentMegabytes() << "\n";
    out << "# ended " << endedSeconds_ << "\n";
    // Flushing first brings out errors still hidden by the buffer, such as a full disk, before the
    // check.
    out.flush();
    if (!out) {
        Log::Error("Frame log: cannot write " + path_.string());
        return false;
    }
    return true;
}

double FrameLog::ProcessAgeSeconds() {
    // Field 22 of /proc/self/stat: the start time in clock ticks after boot. The command
    // name (field 2) may hold spaces, so fields are counted after its closing parenthesis.
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    // Skips the parenthesis and the space after it, so the first field read is number 3.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 22) {
            startTicks = std::stoull(field);
            break;
        }
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    // With 100 ticks a second, 12345 ticks is 123.45 s after boot.
    const double started = static_cast<double>(startTicks) / sysconf(_SC_CLK_TCK);
    return now.tv_sec + now.tv_nsec * 1e-9 - started;
}

double FrameLog::PeakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // stod skips the padding and stops at the unit: "51200 kB" gives 50.
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

}  // namespace sevenfold
