#include "app/backends/X11ComposeCache.hpp"

#include <cstdlib>
#include <system_error>

namespace sevenfold {

std::filesystem::path X11ComposeCache::Use() {
    if (std::getenv("XCOMPOSECACHE") != nullptr) {
        return {};
    }
    std::filesystem::path folder;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache == '/') {
        folder = cache;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        folder = std::filesystem::path(home) / ".cache";
    } else {
        return {};
    }
    folder /= "sevenfold/x11-compose";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return {};  // X parses the table itself, as without a cache
    }
    // Only the player reads the copy.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    setenv("XCOMPOSECACHE", folder.c_str(), 0);
    return folder;
}

}  // namespace sevenfold
