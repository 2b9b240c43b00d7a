#pragma once

#include <filesystem>

namespace sevenfold {

// Finds the content folder (the one holding Games.json) for a program of this repository:
// next to the executable ("content", "../content", "../../content", "../share/sevenfold/
// content"), then the source tree it was built from. When none holds the games, logs an error
// and answers "content" (relative to the working directory).
std::filesystem::path FindContentRoot();

}  // namespace sevenfold
