#include "app/backends/X11ComposeCache.hpp"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "app/backends/CacheFolder.hpp"

namespace sevenfold {

std::filesystem::path X11ComposeCache::Use() {
    if (std::getenv("XCOMPOSECACHE") != nullptr) {
        return {};
    }
    const std::optional<std::filesystem::path> cache = GameCacheFolder();
    if (!cache) {
        return {};
    }
    const std::filesystem::path folder = *cache / "x11-compose";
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
