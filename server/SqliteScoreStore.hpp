#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/RankIndex.hpp"
#include "server/ScoreStore.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace sevenfold::server {

// The embedded store for one server instance: one SQLite file in WAL mode. The file is the
// truth; a copy of every row and a RankIndex live in memory, so that reads need no SQL and a
// row's order costs a logarithm. Each write is one statement, committed before it is answered;
// with synchronous=NORMAL a commit syncs nothing, and grouping writes into shared transactions
// was measured to gain too little here to be worth its hand-overs between threads. When
// another connection has changed the file (the sqlite3 shell), the memory is rebuilt from it:
// before every write, and before reads at most once a second.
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
    ScorePage Page(int gameType, int playerId, int offset, int limit,
                   std::uint64_t knownStamp = 0) override;
    bool ForEachRow(const std::function<void(const GameData&)>& visit) override;

private:
    struct Row {
        int gameType = 0;
        std::string userName;
        int total = 0;
        std::int64_t reached = 0;
    };
    enum Statement { kInsert, kRaise, kRename, kAll, kDataVersion, kStatementCount };

    explicit SqliteScoreStore(sqlite3* db);
    bool Prepare(std::string& error);
    bool Reload();
    bool RefreshIfChangedElsewhere();
    void RefreshReadsNowAndThen();
    // Runs `change` under the write lock, after taking in changes made elsewhere.
    StoreOutcome Submit(const std::function<StoreOutcome()>& change);
    const Row* Find(int id, int gameType) const;
    GameData ToGameData(int id, const Row& row) const;

    StoreOutcome DoRegister(int gameType, const std::string& userName, const std::string& nameKey,
                            int total);
    StoreOutcome DoUpload(int id, int gameType, int total);
    StoreOutcome DoRename(int id, int gameType, const std::string& oldUserName,
                          const std::string& newUserName, const std::string& newNameKey);

    // Guards the connection and the rows in memory: shared for reads, exclusive for writes.
    std::shared_mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statements_[kStatementCount] = {};
    std::int64_t dataVersion_ = -1;
    std::int64_t lastReached_ = 0;
    std::unordered_map<int, Row> rows_;
    RankIndex ranks_;
    std::atomic<std::int64_t> lastReadCheckMs_ = 0;
    std::uint64_t stamp_ = 1;  // changed with every committed change and every reload
};

}  // namespace sevenfold::server
