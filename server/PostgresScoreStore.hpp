#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/ScoreStore.hpp"

struct pg_conn;

namespace sevenfold::server {

// The store for many stateless instances on one PostgreSQL database, through libpq. Each call
// takes a connection of a small pool and is one transaction (mostly one statement); a unique
// index on (game type, folded name) decides every race for a name, so of two instances
// registering one name at once exactly one wins. Connections that break are reopened, and one
// the database ended while it lay idle is found before a request is sent on it.
class PostgresScoreStore final : public ScoreStore {
public:
    // Connects (`url` as libpq takes it: postgresql://…), creates the schema when missing and
    // keeps up to `connections` connections. Nothing and a reason in `error` on failure.
    static std::unique_ptr<PostgresScoreStore> Open(const std::string& url, int connections,
                                                    std::string& error);
    ~PostgresScoreStore() override;

    StoreOutcome Register(int gameType, const std::string& userName, const std::string& nameKey,
                          int total) override;
    StoreOutcome UploadScore(int id, int gameType, int total) override;
    StoreOutcome Rename(int id, int gameType, const std::string& oldUserName,
                        const std::string& newUserName, const std::string& newNameKey) override;
    ScorePage Page(int gameType, int playerId, int offset, int limit,
                   std::uint64_t knownStamp = 0) override;
    bool ForEachRow(const std::function<void(const GameData&)>& visit) override;

private:
    class Lease;

    PostgresScoreStore(std::string url, int connections);
    pg_conn* Connect(std::string& error);
    static bool PrepareAll(pg_conn* connection, std::string& error);
    pg_conn* ConnectPrepared();
    pg_conn* Acquire();
    void Release(pg_conn* connection);

    const std::string url_;
    const int capacity_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<pg_conn*> idle_;
    int open_ = 0;
};

}  // namespace sevenfold::server
