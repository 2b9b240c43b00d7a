#pragma once

#include <memory>
#include <string>

#include "server/LeaderboardService.hpp"
#include "server/RateLimiter.hpp"
#include "server/RequestLog.hpp"
#include "server/ServerSettings.hpp"

namespace httplib {
class Server;
}

namespace sevenfold::server {

// The leaderboard on HTTP (cpp-httplib, TCP_NODELAY on). Every request passes, in this order:
// the body limit (a Content-Length above kMaxBodyBytes answers 413 and a chunked body 411,
// before the body is read), the per-address rate limit (429) and the key check (401, the key
// compared in constant time); only then does the service see it. GET /healthz answers without
// key or limit. One log line per request goes to standard error: method, path, status and
// microseconds, never a header or a body; the lines are written within a tenth of a second,
// and all of them before Run returns.
class HttpServer {
public:
    static constexpr std::size_t kMaxBodyBytes = 4096;

    // `service` must outlive the server.
    HttpServer(LeaderboardService& service, const ServerSettings& settings);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the listening socket (connections are accepted from then on); false with a reason.
    bool Bind(std::string& error);
    // The bound port (the one picked when the setting was 0).
    int Port() const { return port_; }
    // Serves until Stop; the requests in flight are finished, and their log lines written,
    // before it returns.
    void Run();
    // Whether Run is serving.
    bool Running() const;
    // Safe from any thread; a stop before Run serves is lost (wait for Running first).
    void Stop();

private:
    std::string ClientAddress(const std::string& peer, const std::string& forwardedFor) const;
    void Route();

    LeaderboardService& service_;
    const ServerSettings settings_;
    RateLimiter limiter_;
    RequestLog log_{2};
    std::unique_ptr<httplib::Server> http_;
    int port_ = 0;
};

// Equal texts, in a time that does not depend on where they differ.
bool ConstantTimeEquals(const std::string& a, const std::string& b);

}  // namespace sevenfold::server
