#pragma once

#include <string>
#include <vector>

namespace sevenfold::server {

// The whole program: parses the command line and the settings, opens the store, then serves
// until SIGTERM or SIGINT (printing "listening on ADDR:PORT" as the first line of standard
// output once connections are accepted) or runs `export`. Returns the exit status: 0, 1 when
// the store or the socket cannot be opened, 2 for a wrong command line or setting.
int ServerMain(const std::vector<std::string>& args);

}  // namespace sevenfold::server
