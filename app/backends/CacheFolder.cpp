/*
 * Both variables are read afresh on each call, and one that is unset, empty or relative is passed
 * over because its first character must be a slash.
 */
#include "app/backends/CacheFolder.hpp"

#include <cstdlib>

namespace sevenfold {

std::optional<std::filesystem::path> GameCacheFolder() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache == '/') {
        return std::filesystem::path(cache) / "sevenfold";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return std::filesystem::path(home) / ".cache" / "sevenfold";
    }
    return std::nullopt;
}

}  // namespace sevenfold
