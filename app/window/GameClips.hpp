#pragma once

#include <string>
#include <vector>

namespace sevenfold {

// Every clip the content names: the board's effects (the sound collection) and the dice sound
// of every theme of these games, each once, whatever number of themes share it. Call after
// the content root is set.
std::vector<std::string> GameClipNames(const std::vector<std::string>& gameIds);

}  // namespace sevenfold
