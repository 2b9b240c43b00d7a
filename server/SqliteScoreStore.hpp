#pragma once

#include <atomic>
#include <condition_variable>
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
// row's order costs a logarithm. Writes are committed in groups, since a commit costs far more
// than a write: one writer thread takes every write waiting, runs them in one transaction (each
// under a savepoint of its own, so that a refused or failed write undoes only itself), commits,
// and only then lets their callers return. Checkpoints (copying the log into the file, with
// its syncs) run on a thread and connection of their own, off the writers' path; only a log
// that grows past kMaxLogPages regardless is checkpointed by the writer. When another
// connection has changed the file (the sqlite3 shell), the memory is rebuilt from it: before
// every group, and before reads at most once a second. The file stays open to other
// connections (normal locking), so that `export` and the shell read the last commit meanwhile.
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
    enum Statement {
        kInsert,
        kRaise,
        kRename,
        kAll,
        kDataVersion,
        kBegin,
        kCommit,
        kRollback,
        kSavepoint,
        kRelease,
        kRollbackToSavepoint,
        kStatementCount
    };
    // A write waiting for its group; it lives on its caller's stack until `finished`.
    struct PendingWrite {
        const std::function<StoreOutcome()>& change;
        StoreOutcome outcome;
        bool finished = false;  // guarded by queueMutex_
    };
    // Pages of log after which the checkpoint thread copies them into the file, and after
    // which the writer does it itself when that thread cannot keep up.
    static constexpr int kCheckpointPages = 1000;
    static constexpr int kMaxLogPages = 16384;

    explicit SqliteScoreStore(sqlite3* db);
    bool Prepare(std::string& error);
    bool Reload();
    bool RefreshIfChangedElsewhere();
    void RefreshReadsNowAndThen();
    bool Run(Statement statement);
    // Hands `change` to the writer thread and answers once its group's transaction is over:
    // the outcome is then committed, or Failed with nothing changed.
    StoreOutcome Submit(const std::function<StoreOutcome()>& change);
    // Runs the group in one transaction under the write lock, after taking in changes made
    // elsewhere, and commits it; on a fault every write of the group fails and the memory is
    // read again from the file.
    void CommitGroup(const std::vector<PendingWrite*>& group);
    void WriteGroups();
    void Checkpoints();
    // Called by SQLite after each commit with the log's size in pages.
    static int LogGrew(void* self, sqlite3* db, const char* name, int pages);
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

    std::mutex queueMutex_;
    std::condition_variable queued_;      // the writer waits for writes
    std::condition_variable groupEnded_;  // callers wait for their group's commit
    std::condition_variable logGrew_;     // the checkpoint thread waits for log
    std::vector<PendingWrite*> queue_;    // the writes of the next group
    int logPages_ = 0;                    // the log's size after the last commit
    std::uint64_t commits_ = 0;           // commits so far, so that a checkpoint waits for one
    bool stopping_ = false;
    sqlite3* checkpointDb_ = nullptr;
    // Started last, stopped first.
    std::thread writer_;
    std::thread checkpointer_;
};

}  // namespace sevenfold::server
