/*
 * Tries folders beside the running program before the source tree, so an installed or copied build
 * prefers its own content.
 */
#include "app/backends/ContentLocation.hpp"

#include <string>
#include <system_error>
#include <vector>

#include "platform/Log.hpp"

namespace sevenfold {

std::filesystem::path FindContentRoot() {
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    std::error_code error;
    // If the link cannot be read, the error code is set instead of an exception thrown, and the
    // source tree is the only candidate left.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path folder = executable.parent_path();
        for (const char* relative :
             {"content", "../content", "../../content", "../share/sevenfold/content"}) {
            candidates.push_back(folder / relative);
        }
    }
    candidates.push_back(fs::path(SEVENFOLD_SOURCE_DIR) / "content");
    for (const fs::path& candidate : candidates) {
        if (fs::is_regular_file(candidate / "Games.json", error)) {
            // Folds the dots away by text alone: /opt/game/bin/../content becomes
            // /opt/game/content.
            return candidate.lexically_normal();
        }
    }
    Log::Error("Content: no folder with Games.json next to the program or in " +
               (fs::path(SEVENFOLD_SOURCE_DIR) / "content").string() +
               "; reading \"content\" in the working directory");
    return "content";
}

}  // namespace sevenfold
