#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sevenfold::server {

// Every setting of the service. Defaults here; a settings file, then the environment, then the
// command line override them (see ServerSettingsLoader). No address, key or database of a
// deployment is ever written in code.
struct ServerSettings {
    std::string listenHost = "127.0.0.1";
    int listenPort = 8640;                    // 0 picks a free port
    std::string database;                     // "sqlite:PATH" or a postgresql:// URL
    std::string key;                          // the "brisko-api-key" every request must carry
    std::string basePath = "/api";            // the base URL's path: requests go below it
    int pageSize = 50;                        // rows of one score-list page
    std::vector<int> gameTypes{2};            // the games served
    double rateLimitPerSecond = 10;           // requests per client address and second; 0: off
    double rateLimitBurst = 40;               // requests a quiet client may send at once
    int readTimeoutSeconds = 5;               // a request must arrive within this
    int writeTimeoutSeconds = 5;              // an answer must leave within this
    int idleTimeoutSeconds = 5;               // a kept-alive connection waits this long
    int threads = 32;                         // connections served at once
    int databaseConnections = 8;              // PostgreSQL connections per instance
    std::vector<std::string> trustedProxies;  // peers whose X-Forwarded-For names the client
    bool dev = false;                         // loopback only, key from the game's settings
};

// The default database: a SQLite file under $XDG_DATA_HOME/sevenfold/ (~/.local/share/sevenfold).
std::string DefaultDatabase();

// The game's leaderboard settings file, $XDG_CONFIG_HOME/sevenfold/leaderboard.json
// (~/.config/sevenfold), holding {"url": …, "key": …}.
std::string GameSettingsPath();

// Whether `host` is a loopback address (127.0.0.0/8, ::1 or localhost).
bool IsLoopback(const std::string& host);

// Splits "HOST:PORT" (an IPv6 host in brackets); false when it is malformed.
bool ParseListen(const std::string& text, std::string& host, int& port);

}  // namespace sevenfold::server
