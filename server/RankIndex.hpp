#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace sevenfold::server {

// The totals of every player, per game type, in list order (highest total first, then who
// reached it first), so that a row's `order` and position cost a logarithm instead of a count.
// Not thread-safe: the owner locks.
class RankIndex {
public:
    RankIndex();
    ~RankIndex();
    RankIndex(const RankIndex&) = delete;
    RankIndex& operator=(const RankIndex&) = delete;

    void Clear();
    void Insert(int gameType, int total, std::int64_t reached, int id);
    void Erase(int gameType, int total, std::int64_t reached, int id);
    // Rows of the game with a total above `total`.
    int CountAbove(int gameType, int total) const;
    // Rows of the game listed before the row (total, reached).
    int Position(int gameType, int total, std::int64_t reached) const;
    int Count(int gameType) const;
    // The id of the row at `position` (0 first) of the game's list; `position` < Count.
    int IdAt(int gameType, int position) const;

private:
    struct Game;
    std::map<int, std::unique_ptr<Game>> games_;
};

}  // namespace sevenfold::server
