#pragma once

#include "app/cli/ScriptOptions.hpp"

namespace sevenfold {

// The `sevenfold script` command: reads and parses the whole script first (exit 2 naming the
// first bad line, before anything is touched), opens the store, seeds the shared generator,
// loads and checks the content (exit 1 on a problem), builds the game screen headless and
// plays every command on it. State lines go to standard output, logs to standard error.
// Exit 0 when every line ran, 1 when one could not be carried out (its line is named).
class ScriptRunner {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailure = 1;
    static constexpr int kExitBadLine = 2;

    explicit ScriptRunner(ScriptOptions options) : options_(std::move(options)) {}

    int Run();

private:
    ScriptOptions options_;
};

}  // namespace sevenfold
