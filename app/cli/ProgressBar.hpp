#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace sevenfold {

// A one-line progress bar for long commands, redrawn in place on a terminal at most ten times
// a second: "[#########...........]  45% 4500/10000 games". It draws nothing unless the stream
// is a terminal, so piped or captured output stays clean.
class ProgressBar {
public:
    ProgressBar(std::int64_t total, const char* unit, std::FILE* stream = stderr);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void Update(std::int64_t done);
    // Clears the bar's line; also done by the destructor.
    void Finish();

private:
    void Draw(std::int64_t done);

    std::int64_t total_;
    const char* unit_;
    std::FILE* stream_;
    bool active_;
    std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace sevenfold
