#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sevenfold {

// Stored texts longer than this are not read: no record the game writes comes near it, and
// parsing one would stall the start.
inline constexpr std::size_t kMaxStoredTextBytes = 1 << 20;

// The key that keeps a stored value the game could not use as it was, copied before anything
// replaces it: "<key>.backup" ("Classic.backup", "UserProgress.backup"). One copy per key: a
// later such value replaces it.
inline std::string BackupKeyOf(std::string_view key) {
    return std::string(key) + ".backup";
}

// A stored text as a log line shows it: whole when short, else its first `bytes` bytes (never
// cutting a UTF-8 character) followed by "… (N bytes)".
std::string StoredTextPrefix(std::string_view text, std::size_t bytes = 80);

}  // namespace sevenfold
