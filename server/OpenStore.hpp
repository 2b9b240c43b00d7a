#pragma once

#include <memory>
#include <string>

#include "server/ScoreStore.hpp"

namespace sevenfold::server {

// The store a database setting names: "sqlite:PATH" or a postgresql:// URL (with up to
// `connections` pooled connections). Nothing and a reason in `error` when it cannot be opened;
// the reason never holds a password.
std::unique_ptr<ScoreStore> OpenStore(const std::string& database, int connections,
                                      std::string& error);

// The database setting as the log may show it: a password in the URL, before the host
// ("user:secret@") or among the parameters ("password=secret"), is shown as "***".
std::string DatabaseForLog(const std::string& database);

}  // namespace sevenfold::server
