#include "server/SqliteScoreStore.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace sevenfold::server {
namespace {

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

constexpr const char* kStatements[] = {
    // kInsert
    "INSERT INTO players (game_type, user_name, name_key, total, reached) VALUES (?1, ?2, ?3, ?4, "
    "?5) ON CONFLICT (game_type, name_key) DO NOTHING RETURNING id",
    // kFind
    "SELECT id, user_name, total, reached FROM players WHERE id = ?1 AND game_type = ?2",
    // kRaise
    "UPDATE players SET total = ?3, reached = ?4 WHERE id = ?1 AND game_type = ?2 AND total < ?3",
    // kRename
    "UPDATE players SET user_name = ?3, name_key = ?4 WHERE id = ?1 AND game_type = ?2",
    // kPage
    "SELECT id, user_name, total, reached FROM players WHERE game_type = ?1 "
    "ORDER BY total DESC, reached LIMIT ?2 OFFSET ?3",
    // kAll
    "SELECT id, user_name, total, reached, game_type FROM players "
    "ORDER BY game_type, total DESC, reached",
    // kDataVersion
    "PRAGMA data_version",
};

// Resets a statement and its bindings when the scope ends.
class Use {
public:
    explicit Use(sqlite3_stmt* statement) : statement_(statement) {}
    ~Use() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* operator*() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text == nullptr ? std::string()
                           : std::string(text, sqlite3_column_bytes(statement, column));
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
    std::unique_ptr<SqliteScoreStore> store(new SqliteScoreStore(db));
    if (opened != SQLITE_OK) {
        error = "cannot open " + path + ": " + sqlite3_errmsg(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    // WAL with synchronous=NORMAL: a killed process never loses an acknowledged write.
    const std::string pragmas =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;";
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
    std::lock_guard lock(store->mutex_);
    if (!store->RefreshIfChangedElsewhere()) {
        error = path + ": cannot read the players: " + sqlite3_errmsg(db);
        return nullptr;
    }
    return store;
}

SqliteScoreStore::SqliteScoreStore(sqlite3* db) : db_(db) {}

SqliteScoreStore::~SqliteScoreStore() {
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
    ranks_.Clear();
    pages_.clear();
    lastReached_ = 0;
    Use all(statements_[kAll]);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(*all)) == SQLITE_ROW) {
        const std::int64_t reached = sqlite3_column_int64(*all, 3);
        ranks_.Insert(sqlite3_column_int(*all, 4), sqlite3_column_int(*all, 2), reached);
        lastReached_ = std::max(lastReached_, reached);
    }
    return step == SQLITE_DONE;
}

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

std::optional<SqliteScoreStore::Row> SqliteScoreStore::Find(int id, int gameType, bool& failed) {
    Use find(statements_[kFind]);
    sqlite3_bind_int(*find, 1, id);
    sqlite3_bind_int(*find, 2, gameType);
    const int step = sqlite3_step(*find);
    if (step == SQLITE_ROW) {
        return Row{sqlite3_column_int(*find, 0), ColumnText(*find, 1), sqlite3_column_int(*find, 2),
                   sqlite3_column_int64(*find, 3)};
    }
    failed = step != SQLITE_DONE;
    return std::nullopt;
}

GameData SqliteScoreStore::ToGameData(const Row& row, int gameType) const {
    return GameData{row.id,    row.userName, gameType,
                    row.total, false,        ranks_.CountAbove(gameType, row.total) + 1};
}

void SqliteScoreStore::Changed(int gameType) {
    std::erase_if(pages_,
                  [gameType](const auto& entry) { return std::get<0>(entry.first) == gameType; });
}

StoreOutcome SqliteScoreStore::Register(int gameType, const std::string& userName,
                                        const std::string& nameKey, int total) {
    std::lock_guard lock(mutex_);
    if (!RefreshIfChangedElsewhere()) {
        return {};
    }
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
    // The statement commits when it is reset: only then is the row acknowledged.
    if (sqlite3_step(*insert) != SQLITE_DONE) {
        return {};
    }
    lastReached_ = reached;
    ranks_.Insert(gameType, total, reached);
    Changed(gameType);
    return {StoreOutcome::Status::Done, ToGameData({id, userName, total, reached}, gameType)};
}

StoreOutcome SqliteScoreStore::UploadScore(int id, int gameType, int total) {
    std::lock_guard lock(mutex_);
    if (!RefreshIfChangedElsewhere()) {
        return {};
    }
    bool failed = false;
    std::optional<Row> row = Find(id, gameType, failed);
    if (!row) {
        return {failed ? StoreOutcome::Status::Failed : StoreOutcome::Status::UnknownId, {}};
    }
    if (total > row->total) {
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
        ranks_.Erase(gameType, row->total, row->reached);
        ranks_.Insert(gameType, total, reached);
        row->total = total;
        row->reached = reached;
        Changed(gameType);
    }
    return {StoreOutcome::Status::Done, ToGameData(*row, gameType)};
}

StoreOutcome SqliteScoreStore::Rename(int id, int gameType, const std::string& oldUserName,
                                      const std::string& newUserName,
                                      const std::string& newNameKey) {
    std::lock_guard lock(mutex_);
    if (!RefreshIfChangedElsewhere()) {
        return {};
    }
    bool failed = false;
    std::optional<Row> row = Find(id, gameType, failed);
    if (!row) {
        return {failed ? StoreOutcome::Status::Failed : StoreOutcome::Status::UnknownId, {}};
    }
    if (row->userName != oldUserName) {
        return {StoreOutcome::Status::WrongOldName, {}};
    }
    Use rename(statements_[kRename]);
    sqlite3_bind_int(*rename, 1, id);
    sqlite3_bind_int(*rename, 2, gameType);
    BindText(*rename, 3, newUserName);
    BindText(*rename, 4, newNameKey);
    const int step = sqlite3_step(*rename);
    if (step == SQLITE_CONSTRAINT) {
        return {StoreOutcome::Status::NameTaken, {}};
    }
    if (step != SQLITE_DONE) {
        return {};
    }
    row->userName = newUserName;
    Changed(gameType);
    return {StoreOutcome::Status::Done, ToGameData(*row, gameType)};
}

ScorePage SqliteScoreStore::Page(int gameType, int playerId, int offset, int limit) {
    std::lock_guard lock(mutex_);
    ScorePage failed;
    failed.failed = true;
    if (!RefreshIfChangedElsewhere()) {
        return failed;
    }
    const auto key = std::make_tuple(gameType, offset, limit);
    auto cached = pages_.find(key);
    if (cached == pages_.end()) {
        ScorePage page;
        page.count = ranks_.Count(gameType);
        Use select(statements_[kPage]);
        sqlite3_bind_int(*select, 1, gameType);
        sqlite3_bind_int(*select, 2, limit);
        sqlite3_bind_int(*select, 3, offset);
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(*select)) == SQLITE_ROW) {
            GameData row{sqlite3_column_int(*select, 0),
                         ColumnText(*select, 1),
                         gameType,
                         sqlite3_column_int(*select, 2),
                         false,
                         0};
            // Competition ranking: a tie shares the order of the first row of its total.
            row.order = !page.rows.empty() && page.rows.back().total == row.total
                            ? page.rows.back().order
                            : ranks_.CountAbove(gameType, row.total) + 1;
            page.rows.push_back(std::move(row));
        }
        if (step != SQLITE_DONE) {
            return failed;
        }
        cached = pages_.emplace(key, std::move(page)).first;
    }
    ScorePage page = cached->second;
    const bool onPage = std::any_of(page.rows.begin(), page.rows.end(),
                                    [playerId](const GameData& row) { return row.id == playerId; });
    if (!onPage) {
        bool findFailed = false;
        const std::optional<Row> own = Find(playerId, gameType, findFailed);
        if (findFailed) {
            return failed;
        }
        if (own && ranks_.Position(gameType, own->total, own->reached) >= offset + limit) {
            page.own = ToGameData(*own, gameType);
        }
    }
    return page;
}

bool SqliteScoreStore::ForEachRow(const std::function<void(const GameData&)>& visit) {
    std::lock_guard lock(mutex_);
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
        position = position > 0 && previous.gameType == row.gameType ? position + 1 : 1;
        row.order = position > 1 && previous.total == row.total ? previous.order : position;
        visit(row);
        previous = row;
    }
    return step == SQLITE_DONE;
}

}  // namespace sevenfold::server
