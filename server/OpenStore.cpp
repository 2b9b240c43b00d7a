#include "server/OpenStore.hpp"

#include "server/PostgresScoreStore.hpp"
#include "server/SqliteScoreStore.hpp"

namespace sevenfold::server {

std::unique_ptr<ScoreStore> OpenStore(const std::string& database, int connections,
                                      std::string& error) {
    if (database.rfind("sqlite:", 0) == 0) {
        return SqliteScoreStore::Open(database.substr(7), error);
    }
    return PostgresScoreStore::Open(database, connections, error);
}

}  // namespace sevenfold::server
