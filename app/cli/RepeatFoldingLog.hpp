#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Log.hpp"

namespace sevenfold {

// While it lives, a log line said before (same level, same text) is counted instead of said
// again; when it ends, each line said more than once is said once more with its count. For
// commands that run the same steps many times (every restart of `simulate` logs the same
// warning), so that their standard error stays readable. Lines pass on to the sink that was
// installed before, else to standard error.
class RepeatFoldingLog {
public:
    RepeatFoldingLog();
    ~RepeatFoldingLog();
    RepeatFoldingLog(const RepeatFoldingLog&) = delete;
    RepeatFoldingLog& operator=(const RepeatFoldingLog&) = delete;

    // Beyond this many different lines, new ones are said every time: the memory stays bounded.
    static constexpr std::size_t kMostRemembered = 64;

private:
    struct Said {
        LogLevel level;
        std::string text;
        long times;
    };

    void Take(LogLevel level, std::string_view message);
    void PassOn(LogLevel level, std::string_view message) const;

    Log::Sink previous_;
    std::vector<Said> said_;
};

}  // namespace sevenfold
