#pragma once

#include <ostream>
#include <string>

namespace sevenfold {

// Where the online leaderboard lives and the key it wants: deployment settings, read by the
// program at start (never built in). Printed only in its redacted form: the key is never
// logged or shown.
struct LeaderboardSettings {
    // The service's base address, e.g. "https://scores.example.org/api", without a final "/".
    std::string url;
    // The service's API key, sent with every request.
    std::string key;

    // Both given: requests may be sent. Otherwise the leaderboard is "not set up".
    bool IsSetUp() const { return !url.empty() && !key.empty(); }
    // "https://scores.example.org/api, key set (35 characters)", or "not set up".
    std::string Redacted() const;

    friend bool operator==(const LeaderboardSettings&, const LeaderboardSettings&) = default;
};

// The redacted form (so that test failures and logs never print the key).
std::ostream& operator<<(std::ostream& out, const LeaderboardSettings& settings);

}  // namespace sevenfold
