/*
 * Picks the kind of store from the prefix of the database setting, and masks passwords in that
 * setting for the log.
 */
#include "server/OpenStore.hpp"

#include <algorithm>
#include <string_view>

#include "server/PostgresScoreStore.hpp"
#include "server/SqliteScoreStore.hpp"

namespace sevenfold::server {

std::unique_ptr<ScoreStore> OpenStore(const std::string& database, int connections,
                                      std::string& error) {
    // Searching backwards from position 0 can match only at the very start; the 7 below is the
    // length of the prefix.
    if (database.rfind("sqlite:", 0) == 0) {
        return SqliteScoreStore::Open(database.substr(7), error);
    }
    return PostgresScoreStore::Open(database, connections, error);
}

std::string DatabaseForLog(const std::string& database) {
    std::string shown = database;
    const std::size_t scheme = shown.find("://");
    if (scheme == std::string::npos) {
        return shown;
    }
    const std::size_t query = shown.find('?', scheme);
    // The last @ before the parameters ends the user part, so a password may itself hold an @.
    const std::size_t at = shown.rfind('@', query);
    if (at != std::string::npos && at > scheme) {
        const std::size_t colon = shown.find(':', scheme + 3);
        // ann:pw@host becomes ann:***@host. In ann@host:5432 the first colon lies after the @, so
        // nothing is masked.
        if (colon < at) {
            shown.replace(colon + 1, at - colon - 1, "***");
        }
    }
    for (std::size_t start = shown.find('?', scheme); start != std::string::npos;
         start = shown.find('&', start + 1)) {
        constexpr std::string_view kPassword = "password=";
        const std::size_t value = start + 1 + kPassword.size();
        if (shown.compare(start + 1, kPassword.size(), kPassword) == 0) {
            const std::size_t end = std::min(shown.find('&', value), shown.size());
            shown.replace(value, end - value, "***");
        }
    }
    return shown;
}

}  // namespace sevenfold::server
