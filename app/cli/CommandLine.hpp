#pragma once

#include <span>
#include <string_view>

namespace sevenfold {

// The `sevenfold` command line: "sevenfold SUBCOMMAND ARGS...". Returns the exit status.
// Results go to standard output, logs and errors to standard error.
//
//   sevenfold script [--store PATH] [--seed N] [--frame-dt S] FILE|-
//       exit 0: every line ran; 2: a line cannot be parsed; 1: any other failure.
//   sevenfold simulate --games N [--seed S] [--preset NAME] [--policy random|greedy]
//                      [--store PATH]
//       exit 0: every game was played (one JSON line of figures); 1: any failure.
int RunCommandLine(std::span<const std::string_view> args);

}  // namespace sevenfold
