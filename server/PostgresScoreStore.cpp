/*
 * Keeps the leaderboard in PostgreSQL through prepared statements on a small pool of libpq
 * connections. Open makes the first connection, creates the schema and prepares the statements.
 * After that each operation holds a Lease, which takes a connection through Acquire and gives it
 * back through Release, runs statements by name with Execute and turns the rows into an outcome or
 * a page. The pool's state, idle_ and open_, is guarded by mutex_, while connecting and querying
 * run outside that lock. Ranks are counted in SQL, except in ForEachRow, which numbers the rows as
 * it reads them.
 */
#include "server/PostgresScoreStore.hpp"

#include <libpq-fe.h>
#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace sevenfold::server {
namespace {

// One query string is one transaction: the lock is held until the schema is committed, so an
// instance starting at the same moment waits and then finds it whole.
constexpr const char* kSchema = R"sql(
SELECT pg_advisory_xact_lock(8640);
CREATE SEQUENCE IF NOT EXISTS players_reached_seq;
CREATE TABLE IF NOT EXISTS players (
  id        integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  game_type integer NOT NULL,
  user_name text NOT NULL,
  name_key  text NOT NULL,
  total     integer NOT NULL CHECK (total >= 0),
  reached   bigint NOT NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS players_name ON players (game_type, name_key);
CREATE INDEX IF NOT EXISTS players_rank ON players (game_type, total DESC, reached);
)sql";

// One entry of kStatements. Execute refers to a statement by `name` and passes its parameters in
// the order $1, $2 and so on.
struct Prepared {
    const char* name;
    const char* sql;
};

// Ranks count over the (game_type, total) index; the outer queries see the table as it was
// when the statement began, which leaves the changed row itself out of its own count.
constexpr Prepared kStatements[] = {
    {"register",
     "WITH ins AS (INSERT INTO players (game_type, user_name, name_key, total, reached) "
     "VALUES ($1, $2, $3, $4, nextval('players_reached_seq')) "
     "ON CONFLICT (game_type, name_key) DO NOTHING RETURNING id, total) "
     "SELECT id, (SELECT count(*) FROM players p WHERE p.game_type = $1 AND p.total > ins.total) "
     "+ 1 FROM ins"},
    {"upload",
     "WITH up AS (UPDATE players SET total = GREATEST(total, $3), "
     "reached = CASE WHEN $3 > total THEN nextval('players_reached_seq') ELSE reached END "
     "WHERE id = $1 AND game_type = $2 RETURNING user_name, total) "
     "SELECT user_name, total, (SELECT count(*) FROM players p WHERE p.game_type = $2 "
     "AND p.total > up.total) + 1 FROM up"},
    {"rename",
     "WITH up AS (UPDATE players SET user_name = $4, name_key = $5 "
     "WHERE id = $1 AND game_type = $2 AND user_name = $3 RETURNING total) "
     "SELECT total, (SELECT count(*) FROM players p WHERE p.game_type = $2 "
     "AND p.total > up.total) + 1 FROM up"},
    {"find", "SELECT user_name FROM players WHERE id = $1 AND game_type = $2"},
    {"page",
     "SELECT id, user_name, total, (SELECT count(*) FROM players p WHERE p.game_type = $1 "
     "AND p.total > players.total) + 1 FROM players WHERE game_type = $1 "
     "ORDER BY total DESC, reached LIMIT $2 OFFSET $3"},
    {"count", "SELECT count(*) FROM players WHERE game_type = $1"},
    {"own",
     "SELECT user_name, total, (SELECT count(*) FROM players p WHERE p.game_type = $2 "
     "AND p.total > o.total) + 1, (SELECT count(*) FROM players p WHERE p.game_type = $2 "
     "AND (p.total > o.total OR (p.total = o.total AND p.reached < o.reached))) "
     "FROM players o WHERE id = $1 AND game_type = $2"},
    {"all",
     "SELECT id, user_name, total, game_type FROM players ORDER BY game_type, total DESC, "
     "reached"},
};

// A result that clears itself.
class Result {
public:
    // libpq accepts a null result in PQclear and reports it as an error in PQresultStatus, so a
    // null needs no check of its own: it is just not Ok.
    explicit Result(PGresult* result) : result_(result) {}
    ~Result() { PQclear(result_); }
    // A copy would clear the same PGresult twice. Functions can still return a Result by value,
    // since it is built in place.
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    bool Ok() const {
        const ExecStatusType status = PQresultStatus(result_);
        return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
    }
    bool UniqueViolation() const {
        // 23505 is the SQLSTATE of a unique violation; it tells a taken name from a real fault.
        const char* state = PQresultErrorField(result_, PG_DIAG_SQLSTATE);
        return state != nullptr && std::strcmp(state, "23505") == 0;
    }
    int Rows() const { return PQntuples(result_); }
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(result_, row, column), PQgetlength(result_, row, column));
    }
    // Relies on Execute asking for results in text form. An SQL null reads as 0.
    int Int(int row, int column) const {
        return static_cast<int>(std::strtol(PQgetvalue(result_, row, column), nullptr, 10));
    }

private:
    PGresult* result_;
};

// The pointers borrow from `params`, which outlives the call. Types and lengths are left out, so
// the server infers the types and each value ends at its first zero byte.
Result Execute(pg_conn* connection, const char* name, const std::vector<std::string>& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const std::string& p : params) {
        values.push_back(p.c_str());
    }
    return Result(PQexecPrepared(connection, name, static_cast<int>(values.size()), values.data(),
                                 nullptr, nullptr, 0));
}

bool Command(pg_conn* connection, const char* sql) {
    return Result(PQexec(connection, sql)).Ok();
}

// An idle connection has nothing to read. Anything there is most likely the database ending
// it (a restart, an administrator, an idle timeout): its error and the end of the stream.
// Found now, the connection is made again before a request is lost on it.
bool StillUsable(pg_conn* connection) {
    // PQstatus knows only what libpq has already noticed, so the socket is polled as well, with a
    // zero timeout that does not wait. A poll error also counts as unusable.
    if (PQstatus(connection) != CONNECTION_OK) {
        return false;
    }
    pollfd socket{PQsocket(connection), POLLIN, 0};
    return ::poll(&socket, 1, 0) == 0;
}

}  // namespace

// A pooled connection for the length of one call; a broken one is reset before it is reused.
class PostgresScoreStore::Lease {
public:
    // Acquire may block until a connection is free, and may yield null, so get() must be tested
    // before use. On null there is nothing to release: Acquire has already given up the slot.
    explicit Lease(PostgresScoreStore& store) : store_(store), connection_(store.Acquire()) {}
    ~Lease() {
        if (connection_ != nullptr) {
            store_.Release(connection_);
        }
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    pg_conn* get() const { return connection_; }

private:
    PostgresScoreStore& store_;
    pg_conn* connection_;
};

std::unique_ptr<PostgresScoreStore> PostgresScoreStore::Open(const std::string& url,
                                                             int connections, std::string& error) {
    // The constructor is private, out of reach for std::make_unique.
    std::unique_ptr<PostgresScoreStore> store(new PostgresScoreStore(url, connections));
    pg_conn* first = store->Connect(error);
    if (first == nullptr) {
        return nullptr;
    }
    // PQexec stops at the first command that fails and returns its error, so one check covers the
    // whole script. It has to run before PrepareAll, because the server looks up the tables while
    // preparing.
    Result schema(PQexec(first, kSchema));
    if (!schema.Ok()) {
        error = std::string("cannot create the schema: ") + PQerrorMessage(first);
        // Closed by hand, since the destructor knows only the connections in idle_.
        PQfinish(first);
        return nullptr;
    }
    if (!PrepareAll(first, error)) {
        PQfinish(first);
        return nullptr;
    }
    std::lock_guard lock(store->mutex_);
    store->idle_.push_back(first);
    store->open_ = 1;
    return store;
}

// At least one slot: with none, Acquire would wait forever once the first connection was lost.
PostgresScoreStore::PostgresScoreStore(std::string url, int connections)
    : url_(std::move(url)), capacity_(connections < 1 ? 1 : connections) {}

// Closes idle connections only, so every call must have ended and returned its lease before the
// store is destroyed.
PostgresScoreStore::~PostgresScoreStore() {
    for (pg_conn* connection : idle_) {
        PQfinish(connection);
    }
}

pg_conn* PostgresScoreStore::Connect(std::string& error) {
    pg_conn* connection = PQconnectdb(url_.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        // libpq's message names the host and the cause, never the password.
        error = std::string("cannot connect to the database: ") + PQerrorMessage(connection);
        // A failed connection must be finished too, but only after its message has been copied, as
        // the message belongs to it.
        PQfinish(connection);
        return nullptr;
    }
    PQsetClientEncoding(connection, "UTF8");
    // Notices ("relation already exists, skipping") are no news to an operator.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    return connection;
}

// Prepared statements live in one database session, so each new connection needs the full set
// before it is used.
bool PostgresScoreStore::PrepareAll(pg_conn* connection, std::string& error) {
    for (const Prepared& statement : kStatements) {
        if (!Result(PQprepare(connection, statement.name, statement.sql, 0, nullptr)).Ok()) {
            error = std::string("cannot prepare a statement: ") + PQerrorMessage(connection);
            return false;
        }
    }
    return true;
}

// Serves the connections made after Open. The reason for a failure is dropped; Acquire learns of
// it by the null.
pg_conn* PostgresScoreStore::ConnectPrepared() {
    std::string ignored;
    pg_conn* connection = Connect(ignored);
    if (connection != nullptr && !PrepareAll(connection, ignored)) {
        PQfinish(connection);
        return nullptr;
    }
    return connection;
}

// open_ counts slots: connections that are idle, on lease or still being made. A slot is claimed
// under the lock before connecting, so with a capacity of 4 no fifth connection is started,
// although connecting itself runs unlocked.
pg_conn* PostgresScoreStore::Acquire() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [this] { return !idle_.empty() || open_ < capacity_; });
    pg_conn* connection = nullptr;
    if (!idle_.empty()) {
        connection = idle_.back();
        idle_.pop_back();
    } else {
        ++open_;
    }
    lock.unlock();
    if (connection != nullptr) {
        if (StillUsable(connection)) {
            return connection;
        }
        // The replacement inherits the slot of the dead connection, so open_ stays unchanged.
        PQfinish(connection);
    }
    connection = ConnectPrepared();
    if (connection == nullptr) {
        // Gives the slot back and wakes a waiter, which may now try to connect itself. Without
        // this, each failure would shrink the pool until Acquire blocked for good.
        lock.lock();
        --open_;
        available_.notify_one();
    }
    return connection;
}

// The connection is not tested here; the next Acquire does that. It keeps its slot, so open_ does
// not change.
void PostgresScoreStore::Release(pg_conn* connection) {
    std::lock_guard lock(mutex_);
    idle_.push_back(connection);
    available_.notify_one();
}

StoreOutcome PostgresScoreStore::Register(int gameType, const std::string& userName,
                                          const std::string& nameKey, int total) {
    Lease lease(*this);
    if (lease.get() == nullptr) {
        return {};
    }
    Result result = Execute(lease.get(), "register",
                            {std::to_string(gameType), userName, nameKey, std::to_string(total)});
    if (result.UniqueViolation()) {
        return {StoreOutcome::Status::NameTaken, {}};
    }
    if (!result.Ok()) {
        return {};
    }
    // For a taken name, ON CONFLICT DO NOTHING yields no row instead of an error.
    if (result.Rows() == 0) {
        return {StoreOutcome::Status::NameTaken, {}};
    }
    return {StoreOutcome::Status::Done,
            GameData{result.Int(0, 0), userName, gameType, total, false, result.Int(0, 1)}};
}

// A total never goes down: with 500 stored, an upload of 300 is still Done and answers 500.
// `reached` moves only on a real rise, so repeating a total does not cost the player the place
// among equals.
StoreOutcome PostgresScoreStore::UploadScore(int id, int gameType, int total) {
    Lease lease(*this);
    if (lease.get() == nullptr) {
        return {};
    }
    Result result = Execute(lease.get(), "upload",
                            {std::to_string(id), std::to_string(gameType), std::to_string(total)});
    if (!result.Ok()) {
        return {};
    }
    if (result.Rows() == 0) {
        return {StoreOutcome::Status::UnknownId, {}};
    }
    return {StoreOutcome::Status::Done,
            GameData{id, result.Text(0, 0), gameType, result.Int(0, 1), false, result.Int(0, 2)}};
}

StoreOutcome PostgresScoreStore::Rename(int id, int gameType, const std::string& oldUserName,
                                        const std::string& newUserName,
                                        const std::string& newNameKey) {
    Lease lease(*this);
    if (lease.get() == nullptr) {
        return {};
    }
    Result result = Execute(
        lease.get(), "rename",
        {std::to_string(id), std::to_string(gameType), oldUserName, newUserName, newNameKey});
    if (result.UniqueViolation()) {
        return {StoreOutcome::Status::NameTaken, {}};
    }
    if (!result.Ok()) {
        return {};
    }
    // The update matches only when id, game and old name all agree, so check and change are one
    // step that no other rename can slip between.
    if (result.Rows() == 1) {
        return {StoreOutcome::Status::Done,
                GameData{id, newUserName, gameType, result.Int(0, 0), false, result.Int(0, 1)}};
    }
    // No row was changed, which leaves two causes: if the id exists in this game, the old name was
    // wrong.
    Result find = Execute(lease.get(), "find", {std::to_string(id), std::to_string(gameType)});
    if (!find.Ok()) {
        return {};
    }
    return {find.Rows() == 0 ? StoreOutcome::Status::UnknownId : StoreOutcome::Status::WrongOldName,
            {}};
}

// The last parameter is ignored: this store reads the page from the database on every call.
ScorePage PostgresScoreStore::Page(int gameType, int playerId, int offset, int limit,
                                   std::uint64_t) {
    ScorePage failed;
    failed.failed = true;
    Lease lease(*this);
    if (lease.get() == nullptr) {
        return failed;
    }
    pg_conn* connection = lease.get();
    // One snapshot for the page, the count and the own row.
    if (!Command(connection, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")) {
        // Makes sure that the connection does not return to the pool inside a transaction.
        Command(connection, "ROLLBACK");
        return failed;
    }
    ScorePage page;
    const std::string game = std::to_string(gameType);
    bool ok = false;
    {
        Result rows =
            Execute(connection, "page", {game, std::to_string(limit), std::to_string(offset)});
        Result count = Execute(connection, "count", {game});
        Result own = Execute(connection, "own", {std::to_string(playerId), game});
        ok = rows.Ok() && count.Ok() && own.Ok() && count.Rows() == 1;
        if (ok) {
            for (int r = 0; r < rows.Rows(); ++r) {
                page.rows.push_back(GameData{rows.Int(r, 0), rows.Text(r, 1), gameType,
                                             rows.Int(r, 2), false, rows.Int(r, 3)});
            }
            page.count = count.Int(0, 0);
            // Column 3 is the number of rows listed before the player's. With offset 20 and limit
            // 10 the page holds positions 20 to 29, so the own row is added from position 30 on,
            // not for a player on this or an earlier page.
            if (own.Rows() == 1 && own.Int(0, 3) >= offset + limit) {
                page.own = GameData{playerId,      own.Text(0, 0), gameType,
                                    own.Int(0, 1), false,          own.Int(0, 2)};
            }
        }
    }
    // The command stands before `&& ok` so that it runs in either case; the other way round, a
    // failure would skip the ROLLBACK.
    ok = Command(connection, ok ? "COMMIT" : "ROLLBACK") && ok;
    return ok ? page : failed;
}

// The connection stays on lease while `visit` runs, so `visit` must not call this store: with a
// capacity of one it would wait forever.
bool PostgresScoreStore::ForEachRow(const std::function<void(const GameData&)>& visit) {
    Lease lease(*this);
    if (lease.get() == nullptr) {
        return false;
    }
    Result all = Execute(lease.get(), "all", {});
    if (!all.Ok()) {
        return false;
    }
    GameData previous;
    int position = 0;
    for (int r = 0; r < all.Rows(); ++r) {
        // The query returns the total before the game type, GameData takes them the other way
        // round.
        GameData row{all.Int(r, 0), all.Text(r, 1), all.Int(r, 3), all.Int(r, 2), false, 0};
        // Positions restart at 1 with each game, and equal totals share the order of the first:
        // 900, 500, 500, 300 get 1, 2, 2, 4. The tests on `position` keep the blank `previous` of
        // the first row out of the comparison.
        position = position > 0 && previous.gameType == row.gameType ? position + 1 : 1;
        row.order = position > 1 && previous.total == row.total ? previous.order : position;
        visit(row);
        previous = row;
    }
    return true;
}

}  // namespace sevenfold::server
