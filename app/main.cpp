/*
 * Passes the arguments, without the program name, to RunCommandLine and returns its result.
 */
#include <string_view>
#include <vector>

#include "app/cli/CommandLine.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return sevenfold::RunCommandLine(args);
}
