#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include "server/RankIndex.hpp"
#include "server/ScoreStore.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace sevenfold::server {

// The embedded store for one server instance: one SQLite file in WAL mode, one connection used
// under a lock. Ranks come from an in-memory RankIndex and the first pages are kept between
// writes; both are rebuilt when another connection has changed the file (the export command,
// the sqlite3 shell).
class SqliteScoreStore final : public ScoreStore {
public:
    // Opens or creates the file (and its folder); nothing and a reason in `error` on failure.
    static std::unique_ptr<SqliteScoreStore> Open(const std::string& path, std::string& error);
    ~SqliteScoreStore() override;

    StoreOutcome Register(int gameType, const std::string& userName, const std::string& nameKey,
                          int total) override;
    StoreOutcome UploadScore(int id, int gameType, int total) override;
    StoreOutcome Rename(int id, int gameType, const std::string& oldUserName,
                        const std::string& newUserName, const std::string& newNameKey) override;
    ScorePage Page(int gameType, int playerId, int offset, int limit) override;
    bool ForEachRow(const std::function<void(const GameData&)>& visit) override;

private:
    struct Row {
        int id = 0;
        std::string userName;
        int total = 0;
        std::int64_t reached = 0;
    };
    enum Statement { kInsert, kFind, kRaise, kRename, kPage, kAll, kDataVersion, kStatementCount };

    explicit SqliteScoreStore(sqlite3* db);
    bool Prepare(std::string& error);
    bool Reload();
    bool RefreshIfChangedElsewhere();
    std::optional<Row> Find(int id, int gameType, bool& failed);
    GameData ToGameData(const Row& row, int gameType) const;
    void Changed(int gameType);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statements_[kStatementCount] = {};
    std::int64_t dataVersion_ = -1;
    std::int64_t lastReached_ = 0;
    RankIndex ranks_;
    // Pages by (game type, offset, limit), dropped on every change of their game.
    std::map<std::tuple<int, int, int>, ScorePage> pages_;
};

}  // namespace sevenfold::server
