#pragma once

#include <span>
#include <string_view>

namespace sevenfold {

// The `sevenfold` command line: "sevenfold SUBCOMMAND ARGS...". Returns the exit status.
// Results go to standard output, logs and errors to standard error.
//
//   sevenfold script [--store PATH] [--seed N] [--frame-dt S] FILE|-
//       exit 0: every line ran; 2: a line cannot be parsed; 1: any other failure.
int RunCommandLine(std::span<const std::string_view> args);

}  // namespace sevenfold
