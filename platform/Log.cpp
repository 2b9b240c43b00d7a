/*
 * Sends each line to the installed sink, or to standard error when there is none.
 */
#include "platform/Log.hpp"

#include <cstdio>
#include <string>
#include <utility>

namespace sevenfold::Log {
namespace {

Sink& CurrentSink() {
    // Built on first use, so logging also works while other static objects are being initialised.
    static Sink sink;
    return sink;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "";
}

void Write(LogLevel level, std::string_view message) {
    if (const Sink& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    ToStandardError(level, message);
}

}  // namespace

void ToStandardError(LogLevel level, std::string_view message) {
    // A string_view need not end in a null character, so its length is passed as the precision,
    // which printf takes as an int.
    std::fprintf(stderr, "%s: %.*s\n", Prefix(level), static_cast<int>(message.size()),
                 message.data());
}

void Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

Sink SetSink(Sink sink) {
    // Handing back the old sink lets a caller put it back later.
    return std::exchange(CurrentSink(), std::move(sink));
}

}  // namespace sevenfold::Log
