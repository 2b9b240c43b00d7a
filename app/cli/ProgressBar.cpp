/*
 * Draws progress in place by returning to the start of the terminal line and writing over it.
 * Update drops calls that come too soon and hands the rest to Draw, while Finish blanks the line
 * and ends the drawing. Both do nothing once active_ is false, so the destructor may call Finish
 * again.
 */
#include "app/cli/ProgressBar.hpp"

#include <unistd.h>

#include <algorithm>
#include <string>

namespace sevenfold {
namespace {

constexpr int kWidth = 30;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

}  // namespace

ProgressBar::ProgressBar(std::int64_t total, const char* unit, std::FILE* stream)
    : total_(std::max<std::int64_t>(total, 1)),
      unit_(unit),
      stream_(stream),
      active_(isatty(fileno(stream)) == 1) {}

ProgressBar::~ProgressBar() {
    Finish();
}

void ProgressBar::Update(std::int64_t done) {
    if (!active_) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // Reaching the total skips the wait, so the full bar is drawn even just after another redraw.
    if (now - lastDraw_ < kRedrawEvery && done < total_) {
        return;
    }
    lastDraw_ = now;
    Draw(done);
}

void ProgressBar::Draw(std::int64_t done) {
    done = std::clamp<std::int64_t>(done, 0, total_);
    // Rounds down: 4500 of 10000 gives 4500 * 30 / 10000 = 13 marks, then 17 dots.
    const auto filled = static_cast<int>(done * kWidth / total_);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kWidth, '.');
    std::fprintf(stream_, "\r[%s] %3d%% %lld/%lld %s", bar.c_str(),
                 static_cast<int>(done * 100 / total_), static_cast<long long>(done),
                 static_cast<long long>(total_), unit_);
    std::fflush(stream_);
}

void ProgressBar::Finish() {
    if (!active_) {
        return;
    }
    active_ = false;
    // Overwrite the bar with blanks so the next line starts clean.
    std::fprintf(stream_, "\r%*s\r", kWidth + 40, "");
    std::fflush(stream_);
}

}  // namespace sevenfold
