/*
 * Keeps the players in a SQLite file and a copy of them in memory, rows_ by id and ranks_ by list
 * position, from which pages are answered. A change is queued by Submit and carried out by the
 * writer thread, which commits everything waiting as one transaction and then wakes the callers. A
 * second thread with its own connection copies the write-ahead log into the file. mutex_ guards
 * db_, its statements and the copy in memory; queueMutex_ guards the queue and the log counters,
 * and is never held while mutex_ is being taken.
 */
#include "server/SqliteScoreStore.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace sevenfold::server {
namespace {

// The unique index is what refuses a clashing name, within one game only. AUTOINCREMENT keeps the
// id of a deleted row from being given out again.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  id        INTEGER PRIMARY KEY AUTOINCREMENT,
  game_type INTEGER NOT NULL,
  user_name TEXT NOT NULL,
  name_key  TEXT NOT NULL,
  total     INTEGER NOT NULL CHECK (total >= 0),
  reached   INTEGER NOT NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS players_name ON players (game_type, name_key);
CREATE INDEX IF NOT EXISTS players_rank ON players (game_type, total DESC, reached);
)sql";

// The position in this array is the index into statements_, so entries must stay in the order of
// the Statement values named beside them.
constexpr const char* kStatements[] = {
    // kInsert
    "INSERT INTO players (game_type, user_name, name_key, total, reached) VALUES (?1, ?2, ?3, ?4, "
    "?5) ON CONFLICT (game_type, name_key) DO NOTHING RETURNING id",
    // kRaise
    "UPDATE players SET total = ?3, reached = ?4 WHERE id = ?1 AND game_type = ?2 AND total < ?3",
    // kRename
    "UPDATE players SET user_name = ?3, name_key = ?4 WHERE id = ?1 AND game_type = ?2",
    // kAll
    "SELECT id, user_name, total, reached, game_type FROM players "
    "ORDER BY game_type, total DESC, reached, id",
    // kDataVersion
    "PRAGMA data_version",
    // kBegin: the write lock at once, so that no write of a group meets a busy file halfway
    "BEGIN IMMEDIATE",
    // kCommit
    "COMMIT",
    // kRollback
    "ROLLBACK",
    // kSavepoint
    "SAVEPOINT request",
    // kRelease
    "RELEASE request",
    // kRollbackToSavepoint
    "ROLLBACK TO request",
};

// Resets a statement and its bindings when the scope ends.
class Use {
public:
    explicit Use(sqlite3_stmt* statement) : statement_(statement) {}
    ~Use() {
        // A statement left unreset after returning a row can keep its read transaction open, and
        // old bindings would carry over into the next use.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* operator*() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

// SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive the call.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // The text is fetched before its length, so that the byte count belongs to the UTF-8 form. A
    // NULL column becomes an empty string.
    return text == nullptr ? std::string()
                           : std::string(text, sqlite3_column_bytes(statement, column));
}

// Milliseconds of a clock that never goes back; good for measuring intervals, not for telling the
// date.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::unique_ptr<SqliteScoreStore> SqliteScoreStore::Open(const std::string& path,
                                                         std::string& error) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(parent, ignored);
    }
    sqlite3* db = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The store owns the handle from here on, even when opening failed: SQLite usually returns a
    // handle then too, which holds the message and must be closed.
    std::unique_ptr<SqliteScoreStore> store(new SqliteScoreStore(db));
    if (opened != SQLITE_OK) {
        error = "cannot open " + path + ": " + sqlite3_errmsg(db);
        return nullptr;
    }
    // Waits up to 5 seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(db, 5000);
    // WAL with synchronous=NORMAL: a killed process never loses an acknowledged write. The
    // checkpoints are this store's own (LogGrew).
    const std::string pragmas =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
        "PRAGMA journal_size_limit=67108864; PRAGMA cache_size=-65536;";
    char* message = nullptr;
    if (sqlite3_exec(db, (pragmas + kSchema).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        error = path + " is not a usable leaderboard database: " +
                (message != nullptr ? message : "unknown error");
        sqlite3_free(message);
        return nullptr;
    }
    if (!store->Prepare(error)) {
        return nullptr;
    }
    {
        std::unique_lock lock(store->mutex_);
        if (!store->RefreshIfChangedElsewhere()) {
            error = path + ": cannot read the players: " + sqlite3_errmsg(db);
            return nullptr;
        }
    }
    // Both connections are opened without SQLite's own mutex, so each may be used by one thread at
    // a time: db_ under mutex_, this one by the checkpoint thread alone. The file exists by now,
    // hence no CREATE flag.
    if (sqlite3_open_v2(path.c_str(), &store->checkpointDb_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        error = "cannot open " + path + " a second time: " + sqlite3_errmsg(store->checkpointDb_);
        return nullptr;
    }
    // Setting a hook replaces SQLite's automatic checkpoint.
    sqlite3_wal_hook(db, &SqliteScoreStore::LogGrew, store.get());
    // The threads start after the last step that can fail, so the early returns above destroy a
    // store without running threads.
    store->writer_ = std::thread([raw = store.get()] { raw->WriteGroups(); });
    store->checkpointer_ = std::thread([raw = store.get()] { raw->Checkpoints(); });
    return store;
}

SqliteScoreStore::SqliteScoreStore(sqlite3* db) : db_(db) {}

// The threads are joined before the connections they use are closed. The writer leaves only with
// an empty queue, so writes already queued are still answered. Statements are finalized before db_
// is closed, because sqlite3_close refuses a connection that still has some.
SqliteScoreStore::~SqliteScoreStore() {
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queued_.notify_one();
    logGrew_.notify_one();
    if (writer_.joinable()) {
        writer_.join();
    }
    if (checkpointer_.joinable()) {
        checkpointer_.join();
    }
    sqlite3_close(checkpointDb_);
    for (sqlite3_stmt* statement : statements_) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db_);
}

bool SqliteScoreStore::Prepare(std::string& error) {
    for (int i = 0; i < kStatementCount; ++i) {
        if (sqlite3_prepare_v3(db_, kStatements[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i],
                               nullptr) != SQLITE_OK) {
            error = std::string("cannot prepare a statement: ") + sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

bool SqliteScoreStore::Reload() {
    // Raised before anything is read, so that a page handed out earlier no longer counts as
    // unchanged.
    ++stamp_;
    ranks_.Clear();
    rows_.clear();
    lastReached_ = 0;
    Use all(statements_[kAll]);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(*all)) == SQLITE_ROW) {
        const int id = sqlite3_column_int(*all, 0);
        Row row{sqlite3_column_int(*all, 4), ColumnText(*all, 1), sqlite3_column_int(*all, 2),
                sqlite3_column_int64(*all, 3)};
        ranks_.Insert(row.gameType, row.total, row.reached, id);
        // Ends as the highest value in the table, so that the next change gets a higher one than
        // any row.
        lastReached_ = std::max(lastReached_, row.reached);
        rows_.emplace(id, std::move(row));
    }
    return step == SQLITE_DONE;
}

// data_version changes when another connection has committed to the file, not for commits made
// through db_ itself. The store's own writes therefore cause no reload. The caller must hold
// mutex_ exclusively.
bool SqliteScoreStore::RefreshIfChangedElsewhere() {
    std::int64_t version = -1;
    {
        Use pragma(statements_[kDataVersion]);
        if (sqlite3_step(*pragma) != SQLITE_ROW) {
            return false;
        }
        version = sqlite3_column_int64(*pragma, 0);
    }
    if (version == dataVersion_) {
        return true;
    }
    dataVersion_ = version;
    return Reload();
}

void SqliteScoreStore::RefreshReadsNowAndThen() {
    const std::int64_t now = NowMs();
    std::int64_t last = lastReadCheckMs_;
    // One check a second at most: with the last at 5000, a call at 5999 returns and one at 6000
    // goes on. Of several readers arriving together, the exchange lets one through and the others
    // read on.
    if (now - last < 1000 || !lastReadCheckMs_.compare_exchange_strong(last, now)) {
        return;
    }
    std::unique_lock lock(mutex_);
    RefreshIfChangedElsewhere();
}

// An id that belongs to another game is treated like an unknown one. The pointer is good only
// while mutex_ is held.
const SqliteScoreStore::Row* SqliteScoreStore::Find(int id, int gameType) const {
    const auto it = rows_.find(id);
    return it != rows_.end() && it->second.gameType == gameType ? &it->second : nullptr;
}

// The order is one more than the number of rows with a higher total: in 50, 40, 40, 30 both rows
// of 40 get 2 and the 30 gets 4.
GameData SqliteScoreStore::ToGameData(int id, const Row& row) const {
    return GameData{id,        row.userName, row.gameType,
                    row.total, false,        ranks_.CountAbove(row.gameType, row.total) + 1};
}

// For statements that return no row; a row would count as failure.
bool SqliteScoreStore::Run(Statement statement) {
    Use use(statements_[statement]);
    return sqlite3_step(*use) == SQLITE_DONE;
}

// The queue holds a pointer to this local object, and the change refers to the caller's arguments,
// so the call must not return before the writer has set finished. Once the store is stopping,
// nothing is queued and the answer is Failed.
StoreOutcome SqliteScoreStore::Submit(const std::function<StoreOutcome()>& change) {
    PendingWrite write{change, {}};
    std::unique_lock lock(queueMutex_);
    if (stopping_) {
        return {};
    }
    queue_.push_back(&write);
    queued_.notify_one();
    groupEnded_.wait(lock, [&write] { return write.finished; });
    return write.outcome;
}

void SqliteScoreStore::WriteGroups() {
    std::vector<PendingWrite*> group;
    for (;;) {
        {
            std::unique_lock lock(queueMutex_);
            queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) {
                return;  // stopping, and every write answered
            }
            // Takes all that is waiting. Writes that arrive during the commit gather in queue_ and
            // form the next group.
            group.swap(queue_);
        }
        CommitGroup(group);
        {
            std::lock_guard lock(queueMutex_);
            for (PendingWrite* write : group) {
                // Set under queueMutex_, so that a caller cannot miss the wake-up between its
                // check and its wait.
                write->finished = true;
            }
        }
        groupEnded_.notify_all();
        // The pointers may dangle once the callers have returned. The next swap also hands this
        // vector to queue_, which must start empty.
        group.clear();
    }
}

// SQLite calls this after a commit on db_, so it runs inside CommitGroup with mutex_ held. That is
// why CommitGroup must never be called under queueMutex_. A result other than SQLITE_OK would make
// the finished commit look failed.
int SqliteScoreStore::LogGrew(void* self, sqlite3* db, const char* name, int pages) {
    auto* store = static_cast<SqliteScoreStore*>(self);
    if (pages >= kMaxLogPages) {
        // The checkpoint thread falls behind: copy the log here, holding writes up meanwhile.
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return SQLITE_OK;
    }
    {
        std::lock_guard lock(store->queueMutex_);
        store->logPages_ = pages;
        ++store->commits_;
    }
    if (pages >= kCheckpointPages) {
        store->logGrew_.notify_one();
    }
    return SQLITE_OK;
}

void SqliteScoreStore::Checkpoints() {
    std::uint64_t checkpointed = 0;  // commits_ when the last checkpoint began
    std::unique_lock lock(queueMutex_);
    for (;;) {
        // logPages_ keeps its value after a checkpoint, so the page count alone would make this
        // loop spin; a commit since the last checkpoint is needed too.
        logGrew_.wait(lock, [&] {
            return stopping_ || (logPages_ >= kCheckpointPages && commits_ != checkpointed);
        });
        if (stopping_) {
            return;
        }
        checkpointed = commits_;
        // Submit and LogGrew need this mutex while the copy runs.
        lock.unlock();
        // Passive: copies what it can while writes go on; the log starts over once it is all
        // in the file.
        sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                  nullptr);
        lock.lock();
    }
}

void SqliteScoreStore::CommitGroup(const std::vector<PendingWrite*>& group) {
    // The write lock is held until the commit, so that no read sees a change before it is
    // durable.
    std::unique_lock lock(mutex_);
    if (!RefreshIfChangedElsewhere() || !Run(kBegin)) {
        return;  // every outcome stays Failed
    }
    bool ok = true;
    bool changed = false;
    for (PendingWrite* write : group) {
        // A savepoint for each write lets one be refused without losing the others: if the second
        // of three finds its name taken, the first and third are still committed.
        if (!Run(kSavepoint)) {
            ok = false;
            break;
        }
        write->outcome = write->change();
        // Rolling back to a savepoint leaves it open, so the release below follows for a refused
        // write as well. A nonzero autocommit means that no transaction is open any more.
        const bool done = write->outcome.status == StoreOutcome::Status::Done;
        // A refused write changed nothing in memory, and its savepoint undoes whatever it did
        // to the file. A fault that ended the whole transaction fails the group.
        if ((!done && !Run(kRollbackToSavepoint)) || !Run(kRelease) ||
            sqlite3_get_autocommit(db_) != 0) {
            ok = false;
            break;
        }
        changed = changed || done;
    }
    if (ok && Run(kCommit)) {
        // One step for the whole group, taken before mutex_ is released, so no page pairs new rows
        // with the old stamp.
        if (changed) {
            ++stamp_;
        }
        return;
    }
    // SQLite ends the transaction by itself on some errors; there is then nothing to roll back.
    if (sqlite3_get_autocommit(db_) == 0) {
        Run(kRollback);
    }
    for (PendingWrite* write : group) {
        // Writes that had succeeded are answered Failed too, since their changes went with the
        // transaction.
        write->outcome = {};
    }
    // The memory took changes that the file did not keep.
    dataVersion_ = -1;
    // The version just reset no longer matches, which forces a full reload although no other
    // connection wrote.
    RefreshIfChangedElsewhere();
}

StoreOutcome SqliteScoreStore::Register(int gameType, const std::string& userName,
                                        const std::string& nameKey, int total) {
    // Capturing by reference is sound because Submit blocks until the change has run.
    return Submit([&] { return DoRegister(gameType, userName, nameKey, total); });
}

StoreOutcome SqliteScoreStore::UploadScore(int id, int gameType, int total) {
    return Submit([&] { return DoUpload(id, gameType, total); });
}

StoreOutcome SqliteScoreStore::Rename(int id, int gameType, const std::string& oldUserName,
                                      const std::string& newUserName,
                                      const std::string& newNameKey) {
    return Submit([&] { return DoRename(id, gameType, oldUserName, newUserName, newNameKey); });
}

// Runs on the writer thread inside a savepoint, with mutex_ held, like the two changes below. The
// insert does nothing on a name clash, so finishing without a row means NameTaken, while a row
// carries the new id. Memory is touched only after the statement has run to its end.
StoreOutcome SqliteScoreStore::DoRegister(int gameType, const std::string& userName,
                                          const std::string& nameKey, int total) {
    // A counter rather than a time: after 7 comes 8, and among equal totals the lower one is
    // listed first.
    const std::int64_t reached = lastReached_ + 1;
    Use insert(statements_[kInsert]);
    sqlite3_bind_int(*insert, 1, gameType);
    BindText(*insert, 2, userName);
    BindText(*insert, 3, nameKey);
    sqlite3_bind_int(*insert, 4, total);
    sqlite3_bind_int64(*insert, 5, reached);
    const int step = sqlite3_step(*insert);
    if (step == SQLITE_DONE) {
        return {StoreOutcome::Status::NameTaken, {}};
    }
    if (step != SQLITE_ROW) {
        return {};
    }
    const int id = sqlite3_column_int(*insert, 0);
    if (sqlite3_step(*insert) != SQLITE_DONE) {
        return {};
    }
    lastReached_ = reached;
    ranks_.Insert(gameType, total, reached, id);
    const Row& row = rows_[id] = Row{gameType, userName, total, reached};
    return {StoreOutcome::Status::Done, ToGameData(id, row)};
}

StoreOutcome SqliteScoreStore::DoUpload(int id, int gameType, int total) {
    const auto it = rows_.find(id);
    if (it == rows_.end() || it->second.gameType != gameType) {
        return {StoreOutcome::Status::UnknownId, {}};
    }
    Row& row = it->second;
    // An equal or lower total is still answered Done, with the stored row. Its reached value
    // stays, so repeating a score does not cost the player the place within a tie.
    if (total > row.total) {
        const std::int64_t reached = lastReached_ + 1;
        Use raise(statements_[kRaise]);
        sqlite3_bind_int(*raise, 1, id);
        sqlite3_bind_int(*raise, 2, gameType);
        sqlite3_bind_int(*raise, 3, total);
        sqlite3_bind_int64(*raise, 4, reached);
        if (sqlite3_step(*raise) != SQLITE_DONE) {
            return {};
        }
        lastReached_ = reached;
        // ranks_ finds an entry by its total and reached value, so the old ones are erased before
        // the row is overwritten.
        ranks_.Erase(gameType, row.total, row.reached, id);
        ranks_.Insert(gameType, total, reached, id);
        row.total = total;
        row.reached = reached;
    }
    return {StoreOutcome::Status::Done, ToGameData(id, row)};
}

StoreOutcome SqliteScoreStore::DoRename(int id, int gameType, const std::string& oldUserName,
                                        const std::string& newUserName,
                                        const std::string& newNameKey) {
    const auto it = rows_.find(id);
    if (it == rows_.end() || it->second.gameType != gameType) {
        return {StoreOutcome::Status::UnknownId, {}};
    }
    if (it->second.userName != oldUserName) {
        return {StoreOutcome::Status::WrongOldName, {}};
    }
    Use rename(statements_[kRename]);
    sqlite3_bind_int(*rename, 1, id);
    sqlite3_bind_int(*rename, 2, gameType);
    BindText(*rename, 3, newUserName);
    BindText(*rename, 4, newNameKey);
    const int step = sqlite3_step(*rename);
    // The unique index refuses a name key held by another player of the game. A row does not clash
    // with itself, so a new spelling with the same key passes.
    if (step == SQLITE_CONSTRAINT) {
        return {StoreOutcome::Status::NameTaken, {}};
    }
    if (step != SQLITE_DONE) {
        return {};
    }
    // ranks_ holds no names, so the position in the list stays as it was.
    it->second.userName = newUserName;
    return {StoreOutcome::Status::Done, ToGameData(id, it->second)};
}

ScorePage SqliteScoreStore::Page(int gameType, int playerId, int offset, int limit,
                                 std::uint64_t knownStamp) {
    // Must come before the shared lock, because it may take mutex_ exclusively.
    RefreshReadsNowAndThen();
    std::shared_lock lock(mutex_);
    ScorePage page;
    page.count = ranks_.Count(gameType);
    page.stamp = stamp_;
    page.unchanged = knownStamp == stamp_;
    // With 120 rows, offset 100 and limit 50 the end is 120, giving 20 rows. An unchanged page
    // gets an empty range, but its count and own row are still filled in.
    const int end = page.unchanged ? offset : std::min(page.count, offset + limit);
    // The first row has no predecessor on the page, so its order is counted; a tie that began on
    // an earlier page thus keeps the right order.
    for (int position = offset; position < end; ++position) {
        const int id = ranks_.IdAt(gameType, position);
        const Row& row = rows_.at(id);
        // Competition ranking: a tie shares the order of the first row of its total.
        const int order = !page.rows.empty() && page.rows.back().total == row.total
                              ? page.rows.back().order
                              : ranks_.CountAbove(gameType, row.total) + 1;
        page.rows.push_back(GameData{id, row.userName, gameType, row.total, false, order});
    }
    // Positions count from 0: with offset 0 and limit 50, a player at 49 is on the page and one at
    // 50 is returned as own. A player before the page is not returned.
    if (const Row* own = Find(playerId, gameType);
        own != nullptr && ranks_.Position(gameType, own->total, own->reached) >= offset + limit) {
        page.own = ToGameData(playerId, *own);
    }
    return page;
}

// Reads the table, not the copy in memory. The lock is exclusive because db_ and the statement
// serve one thread at a time, and it is held during visit, which must therefore not call back into
// the store.
bool SqliteScoreStore::ForEachRow(const std::function<void(const GameData&)>& visit) {
    std::unique_lock lock(mutex_);
    Use all(statements_[kAll]);
    int step = SQLITE_ROW;
    GameData previous;
    int position = 0;
    while ((step = sqlite3_step(*all)) == SQLITE_ROW) {
        GameData row{sqlite3_column_int(*all, 0),
                     ColumnText(*all, 1),
                     sqlite3_column_int(*all, 4),
                     sqlite3_column_int(*all, 2),
                     false,
                     0};
        // Starts again at 1 for each game. Totals 50, 40, 40, 30 have positions 1, 2, 3, 4 and
        // orders 1, 2, 2, 4.
        position = position > 0 && previous.gameType == row.gameType ? position + 1 : 1;
        row.order = position > 1 && previous.total == row.total ? previous.order : position;
        visit(row);
        previous = row;
    }
    // On false, visit may already have received some of the rows.
    return step == SQLITE_DONE;
}

}  // namespace sevenfold::server
