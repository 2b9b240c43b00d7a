#pragma once

#include <functional>
#include <string_view>

namespace sevenfold {

enum class LogLevel { Info, Warning, Error };

// The diagnostic log. Lines go to standard error unless a sink is installed (tests capture
// lines that way). Main thread only.
namespace Log {

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);

using Sink = std::function<void(LogLevel, std::string_view)>;
// Replaces where lines go; an empty sink restores standard error. Returns the previous sink.
Sink SetSink(Sink sink);

// Where lines go with no sink: "warning: text" on standard error. For sinks that pass lines on.
void ToStandardError(LogLevel level, std::string_view message);

}  // namespace Log
}  // namespace sevenfold
