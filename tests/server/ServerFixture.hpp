#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "server/HttpServer.hpp"
#include "server/LeaderboardService.hpp"
#include "server/OpenStore.hpp"
#include "server/ServerSettings.hpp"
#include "tests/server/PostgresCluster.hpp"

namespace sevenfold::test {

inline constexpr const char* kTestKey = "test-key-0123456789abcdefghijklmnopq";

// Settings for a server on 127.0.0.1, a free port, the test key and no rate limit.
inline server::ServerSettings TestSettings() {
    server::ServerSettings settings;
    settings.listenPort = 0;
    settings.key = kTestKey;
    settings.rateLimitPerSecond = 0;
    settings.threads = 8;
    return settings;
}

// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/sevenfold-server-test-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The real server in this process: a store on `database`, the service and HTTP on a free
// loopback port, served by a thread of its own until the object goes.
class RunningServer {
public:
    RunningServer(const std::string& database, server::ServerSettings settings = TestSettings()) {
        std::string error;
        store_ = server::OpenStore(database, settings.databaseConnections, error);
        if (!store_) {
            ADD_FAILURE() << error;
            return;
        }
        service_ = std::make_unique<server::LeaderboardService>(*store_, settings.gameTypes,
                                                                settings.pageSize);
        http_ = std::make_unique<server::HttpServer>(*service_, settings);
        if (!http_->Bind(error)) {
            ADD_FAILURE() << error;
            http_.reset();
            return;
        }
        thread_ = std::thread([this] { http_->Run(); });
    }
    ~RunningServer() {
        if (http_) {
            // A stop before the server listens would be lost: wait for it to listen first.
            for (int i = 0; i < 5000 && !http_->Running(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            http_->Stop();
            thread_.join();
        }
    }
    RunningServer(const RunningServer&) = delete;
    RunningServer& operator=(const RunningServer&) = delete;

    int Port() const { return http_ ? http_->Port() : -1; }
    server::ScoreStore& Store() { return *store_; }

private:
    std::unique_ptr<server::ScoreStore> store_;
    std::unique_ptr<server::LeaderboardService> service_;
    std::unique_ptr<server::HttpServer> http_;
    std::thread thread_;
};

// What one request got: the HTTP status (0 when the transport failed) and the body.
struct Answer {
    int status = 0;
    std::string body;
};

// A client that speaks to a server on 127.0.0.1 with the two headers of the game.
class LeaderboardClient {
public:
    explicit LeaderboardClient(int port, std::string key = kTestKey)
        : client_("127.0.0.1", port), key_(std::move(key)) {
        client_.set_read_timeout(10);
    }

    Answer Post(const std::string& path, const std::string& body) {
        return From(client_.Post(("/api" + path).c_str(), Headers(), body, "application/json"));
    }
    Answer Get(const std::string& path) {
        return From(client_.Get(("/api" + path).c_str(), Headers()));
    }
    Answer Register(const std::string& name, int total) {
        return Post("/score", R"({"id":0,"userName":)" + Quote(name) + R"(,"gameType":2,"total":)" +
                                  std::to_string(total) + R"(,"crudState":false,"order":0})");
    }
    Answer Upload(int id, int total) {
        return Post("/score", R"({"id":)" + std::to_string(id) +
                                  R"(,"userName":"x","gameType":2,"total":)" +
                                  std::to_string(total) + R"(,"crudState":true,"order":0})");
    }
    Answer Rename(int id, const std::string& oldName, const std::string& newName) {
        return Post("/user", R"({"id":)" + std::to_string(id) + R"(,"oldUserName":)" +
                                 Quote(oldName) + R"(,"newUserName":)" + Quote(newName) +
                                 R"(,"gameType":2})");
    }
    Answer List(int playerId, int gameType = 2) {
        return Get("/scorelist/" + std::to_string(playerId) + "/" + std::to_string(gameType));
    }

    // A JSON string of `text`'s bytes as they are (bad UTF-8 included), only " and \ escaped.
    static std::string Quote(const std::string& text) {
        std::string out = "\"";
        for (const char c : text) {
            if (c == '"' || c == '\\') {
                out += '\\';
            }
            out += c;
        }
        return out + "\"";
    }

private:
    httplib::Headers Headers() const { return {{"brisko-api-key", key_}}; }
    static Answer From(const httplib::Result& result) {
        return result ? Answer{result->status, result->body} : Answer{};
    }

    httplib::Client client_;
    std::string key_;
};

// The storages the same tests run against.
struct SqliteBackend {
    static constexpr const char* kName = "SQLite";
    std::string Database() { return "sqlite:" + (dir_.path() / "leaderboard.sqlite3").string(); }
    TempDir dir_;
};

struct PostgresBackend {
    static constexpr const char* kName = "PostgreSQL";
    std::string Database() {
        PostgresCluster* cluster = PostgresCluster::Shared();
        return cluster != nullptr ? cluster->NewDatabaseUrl() : std::string();
    }
};

// Skips when PostgreSQL is not installed, fails when it is and its cluster does not start.
#define SEVENFOLD_REQUIRE_BACKEND(Backend)                                                \
    do {                                                                                  \
        if constexpr (std::is_same_v<Backend, ::sevenfold::test::PostgresBackend>) {      \
            if (!::sevenfold::test::PostgresCluster::Installed()) {                       \
                GTEST_SKIP() << ::sevenfold::test::PostgresCluster::SkipReason()          \
                             << "PostgreSQL is not installed; scripts/setup installs it"; \
            }                                                                             \
            ASSERT_NE(::sevenfold::test::PostgresCluster::Shared(), nullptr)              \
                << ::sevenfold::test::PostgresCluster::SkipReason();                      \
        }                                                                                 \
    } while (false)

}  // namespace sevenfold::test
