#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/ScoreStore.hpp"

namespace sevenfold::server {

// An answer: the HTTP status and the body (an ApiResponse in its wire form, or empty).
struct Reply {
    int status = 200;
    std::string body;
};

// The four requests of the leaderboard, free of HTTP: bodies in, answers out. A refusal is an
// HTTP 200 answer with `state` false and its code, since the game reads a body only from a
// successful request; a body that is not JSON of the right shape answers 400, a store fault 500.
// Nothing refused ever reaches the store. Safe to call from many threads at once.
class LeaderboardService {
public:
    LeaderboardService(ScoreStore& store, std::vector<int> gameTypes, int pageSize);

    // POST score: registration (`crudState` false) or score upload (true).
    Reply Score(std::string_view body);
    // POST user: rename.
    Reply User(std::string_view body);
    // GET scorelist/{playerId}/{gameType}; `page` is the page index (0 for the first).
    Reply ScoreList(std::string_view playerId, std::string_view gameType, int page = 0);

private:
    // A page's rows in their wire form, as of a store stamp: the list is asked for far more
    // often than it changes.
    struct WrittenRows {
        std::uint64_t stamp = 0;
        std::shared_ptr<const std::string> text;  // the rows, comma-separated
    };
    static constexpr std::size_t kMaxWrittenPages = 64;

    bool Serves(int gameType) const;

    ScoreStore& store_;
    const std::vector<int> gameTypes_;
    const int pageSize_;
    std::mutex writtenMutex_;
    std::map<std::pair<int, int>, WrittenRows> written_;  // by (game type, page)
};

}  // namespace sevenfold::server
