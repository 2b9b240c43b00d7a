#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "leaderboard/GameData.hpp"

namespace sevenfold::server {

// What a store answers for a change: the row as stored afterwards (with its `order`), or why
// nothing was changed.
struct StoreOutcome {
    enum class Status { Done, UnknownId, WrongOldName, NameTaken, Failed };
    Status status = Status::Failed;
    GameData row;  // valid when Done; `crudState` false
};

// One page of a game's score list.
struct ScorePage {
    bool failed = false;
    std::vector<GameData> rows;   // best first, each with its competition `order`
    std::optional<GameData> own;  // the asking player's row when it lies below the page
    int count = 0;                // rows of the game
    // The store's state the page was read in: equal stamps, equal rows. 0 for a store that
    // cannot tell (the rows are then always read).
    std::uint64_t stamp = 0;
    bool unchanged = false;  // the rows are those of `knownStamp`, left out (`rows` empty)
};

// The leaderboard table behind one small interface. Every call is atomic (a transaction of its
// own, or a savepoint of one shared with other calls) and safe to call from many threads at
// once; a call that fails or is refused changes nothing, and a change is durable before it is
// answered. Names arrive validated, with
// `nameKey` the folded form that decides whether two names clash. Ties in `total` share an
// `order` ("1, 2, 2, 4") and are listed by who reached the total first.
class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // A new player with a fresh id (never reused), or NameTaken.
    virtual StoreOutcome Register(int gameType, const std::string& userName,
                                  const std::string& nameKey, int total) = 0;
    // Keeps the best of the stored and the given total. UnknownId when `id` is not a player of
    // `gameType`.
    virtual StoreOutcome UploadScore(int id, int gameType, int total) = 0;
    // UnknownId, WrongOldName (`oldUserName` is not the current name, exact), NameTaken.
    virtual StoreOutcome Rename(int id, int gameType, const std::string& oldUserName,
                                const std::string& newUserName, const std::string& newNameKey) = 0;
    // Rows `offset` .. `offset + limit - 1` of the game's list; `own` is the row of `playerId`
    // when that player belongs to the game and lies after the page. When `knownStamp` is not 0
    // and still the store's stamp, the rows are left out and `unchanged` is set.
    virtual ScorePage Page(int gameType, int playerId, int offset, int limit,
                           std::uint64_t knownStamp = 0) = 0;
    // Every row of every game, by game type and then list order; false on failure.
    virtual bool ForEachRow(const std::function<void(const GameData&)>& visit) = 0;
};

}  // namespace sevenfold::server
