/*
 * Puts itself in as the log's sink and keeps the earlier one in previous_. Take counts a known
 * line or passes a new one on through PassOn. The destructor reports the totals, then puts the
 * earlier sink back.
 */
#include "app/cli/RepeatFoldingLog.hpp"

#include <utility>

namespace sevenfold {

RepeatFoldingLog::RepeatFoldingLog()
    : previous_(Log::SetSink(
          [this](LogLevel level, std::string_view message) { Take(level, message); })) {}

RepeatFoldingLog::~RepeatFoldingLog() {
    for (const Said& line : said_) {
        if (line.times > 1) {
            PassOn(line.level, line.text + " (" + std::to_string(line.times) + " times in all)");
        }
    }
    // Comes after the totals, since PassOn still needs previous_ and the move gives it away.
    Log::SetSink(std::move(previous_));
}

void RepeatFoldingLog::Take(LogLevel level, std::string_view message) {
    for (Said& line : said_) {
        if (line.level == level && line.text == message) {
            ++line.times;
            return;
        }
    }
    if (said_.size() < kMostRemembered) {
        said_.push_back({level, std::string(message), 1});
    }
    PassOn(level, message);
}

void RepeatFoldingLog::PassOn(LogLevel level, std::string_view message) const {
    if (previous_) {
        previous_(level, message);
    } else {
        Log::ToStandardError(level, message);
    }
}

}  // namespace sevenfold
