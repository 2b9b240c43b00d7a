#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/ReadText.hpp"

namespace sevenfold::test {

// What a run of the real `sevenfold` executable of this build gave.
struct ProgramOutcome {
    // The exit status, or -1 when the program did not exit normally.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `sevenfold ARGS...` with its standard output and error captured in files of `dir`.
// `environment` entries ("NAME=value") are set for the program only.
inline ProgramOutcome RunSevenfold(const std::vector<std::string>& args,
                                   const std::filesystem::path& dir,
                                   const std::vector<std::string>& environment = {}) {
    const auto quoted = [](const std::string& word) { return "'" + word + "'"; };
    std::string command = "env";
    for (const std::string& entry : environment) {
        command += " " + quoted(entry);
    }
    command += " " + quoted(std::string(SEVENFOLD_BIN_DIR) + "/sevenfold");
    for (const std::string& arg : args) {
        command += " " + quoted(arg);
    }
    command += " < /dev/null > " + quoted((dir / "out").string()) + " 2> " +
               quoted((dir / "err").string());
    const int raw = std::system(command.c_str());
    ProgramOutcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = ReadText(dir / "out");
    outcome.err = ReadText(dir / "err");
    return outcome;
}

}  // namespace sevenfold::test
