#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.hpp"
#include "themes/ThemePreset.hpp"

namespace sevenfold {

// The themes of one game, in display order; the first is the game's default. Content at
// "Themes/ThemesCollection" followed directly by the game id (content/Themes/
// ThemesCollection<id>.json): {"themes":[<ThemePreset>,...]}. Presets are shared, read-only,
// for as long as anyone holds them.
struct ThemesCollection {
    std::vector<std::shared_ptr<const ThemePreset>> themes;

    static constexpr std::string_view kResourcePrefix = "Themes/ThemesCollection";
    // The theme panel has this many tiles; themes past it cannot be chosen there.
    static constexpr std::size_t kMaxThemes = 8;

    static std::string ResourcePath(std::string_view gameId);

    // Reads the content form, making every theme safe to use (ThemePreset::Repair) and the
    // collection non-empty (the built-in default theme when it lists none). Appends one line
    // per problem found to `problems`; type warnings go to the log naming `what`.
    static ThemesCollection FromJson(const json::Json& object, std::string_view what,
                                     std::vector<std::string>& problems);

    // The collection of a game, never empty: a missing or unreadable collection is the
    // built-in default theme alone. Every problem is logged as an error naming the file.
    // An empty game id (no game started yet) quietly gives the default theme.
    static ThemesCollection Load(std::string_view gameId);

    // Loads each game's collection once to report its problems at start. Returns whether
    // every collection was usable as written.
    static bool CheckAll(const std::vector<std::string>& gameIds);
};

}  // namespace sevenfold
