#pragma once

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

namespace sevenfold::test {

// A real HTTP server on a free loopback port, running on a thread of its own for as long as
// the object lives. Routes are added through Server() before the first request.
template <typename ServerType = httplib::Server>
class BasicLoopbackServer {
public:
    template <typename... Args>
    explicit BasicLoopbackServer(Args&&... args) : server_(std::forward<Args>(args)...) {
        // Without it every answer waits about 40 ms for Nagle's algorithm.
        server_.set_tcp_nodelay(true);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) {
            std::abort();
        }
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~BasicLoopbackServer() {
        server_.stop();
        thread_.join();
    }
    BasicLoopbackServer(const BasicLoopbackServer&) = delete;
    BasicLoopbackServer& operator=(const BasicLoopbackServer&) = delete;

    ServerType& Server() { return server_; }
    int Port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    ServerType server_;
    int port_ = 0;
    std::thread thread_;
};

using LoopbackHttpServer = BasicLoopbackServer<httplib::Server>;
// The same over TLS, with the certificate and key files given.
using LoopbackHttpsServer = BasicLoopbackServer<httplib::SSLServer>;

}  // namespace sevenfold::test
