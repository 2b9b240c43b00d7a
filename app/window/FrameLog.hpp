#pragma once

#include <filesystem>
#include <string>

namespace sevenfold {

// Timings of the real program for scripts/measure, kept in memory and written at exit:
//   one line a turn of the frame loop: "<seconds since start> <update ms> <draw ms>
//   <pressed 0|1> <moving 0|1> <drawn 0|1>" (update: the engine's frame with its input; draw:
//   building the draw list, drawing what changed and presenting; pressed: a pointer is held
//   down; moving: the engine has work in the next frame; drawn: the frame was presented);
//   then "# first-frame <milliseconds from the process's start to the first presented frame>"
//   "# peak-rss <megabytes of resident memory at the peak>" and "# ended <seconds since start
//   when the loop ended>" (so that a quiet stretch at the end shows as the lack of lines).
class FrameLog {
public:
    explicit FrameLog(std::filesystem::path path) : path_(std::move(path)) {}

    void Add(double seconds, double updateMs, double drawMs, bool pressed, bool moving, bool drawn);
    void FirstFramePresented();
    void Ended(double seconds) { endedSeconds_ = seconds; }
    // Writes the file; false with a log line when it cannot be written.
    bool Write() const;

    // Seconds since this process was started by the system (program loading included).
    static double ProcessAgeSeconds();
    // The peak resident memory of this process in megabytes (0 when unknown).
    static double PeakResidentMegabytes();

private:
    std::filesystem::path path_;
    std::string lines_;
    double firstFrameMs_ = -1;
    double endedSeconds_ = -1;
};

}  // namespace sevenfold
