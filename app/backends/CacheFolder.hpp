#pragma once

#include <filesystem>
#include <optional>

namespace sevenfold {

// The game's folder in the player's cache: $XDG_CACHE_HOME/sevenfold, else
// ~/.cache/sevenfold; nothing when neither names an absolute folder. Not made here: what is
// kept there can always be made again, so each user makes the folder when it writes.
std::optional<std::filesystem::path> GameCacheFolder();

}  // namespace sevenfold
