#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Log.hpp"

// Shared by the fuzz targets of this folder. Each target is one file with one
// LLVMFuzzerTestOneInput; libFuzzer reports an abort as a crash and keeps the input.

// A check that stays on in every build: prints what broke and where, then aborts.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

namespace sevenfold::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Keeps the log lines of one input instead of printing them (printing every warning would
// slow the fuzzer down a hundredfold and bury its own report).
class LogLines {
public:
    LogLines()
        : previous_(Log::SetSink([this](LogLevel level, std::string_view line) {
              lines_.emplace_back(level, std::string(line));
          })) {}
    ~LogLines() { Log::SetSink(std::move(previous_)); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    int Count(LogLevel level, std::string_view fragment = {}) const {
        int count = 0;
        for (const auto& [lineLevel, line] : lines_) {
            count += lineLevel == level && line.find(fragment) != std::string::npos ? 1 : 0;
        }
        return count;
    }
    const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return lines_; }

private:
    std::vector<std::pair<LogLevel, std::string>> lines_;
    Log::Sink previous_;
};

}  // namespace sevenfold::fuzz
