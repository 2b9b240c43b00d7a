#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Json.hpp"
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

// Whether a parsed value is an integer that a 32-bit int holds: worked out here on its own,
// not with the readers' helper under test.
inline bool FitsInt(const json::Json& v) {
    if (v.is_number_unsigned()) {
        return v.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    }
    return v.is_number_integer() && v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
           v.get<std::int64_t>() <= std::numeric_limits<int>::max();
}

// A written record is one compact JSON object with exactly these keys, in this order.
inline void CheckWrittenForm(const std::string& written, std::initializer_list<const char*> keys) {
    const json::Json parsed = json::Json::parse(written, nullptr, false);
    FUZZ_CHECK(parsed.is_object());
    FUZZ_CHECK(parsed.size() == keys.size());
    auto key = keys.begin();
    for (const auto& [name, value] : parsed.items()) {
        FUZZ_CHECK(name == *key++);
    }
    FUZZ_CHECK(json::Write(parsed) == written);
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
