#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sevenfold::test {

// A server on a loopback port that behaves as no honest HTTP server would, for the faults a
// client must survive: it reads each request as raw bytes (the request line, the headers in
// the order they came, the body by its Content-Length) and then sends `reply` as it stands and
// closes, closes at once (an empty reply), or holds the connection open until it is stopped.
// Connections are served one at a time.
class RawHttpServer {
public:
    enum class Mode { Reply, Hold };

    explicit RawHttpServer(std::string reply, Mode mode = Mode::Reply,
                           const char* address = "127.0.0.1")
        : reply_(std::move(reply)), mode_(mode) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = 0;
        inet_pton(AF_INET, address, &where.sin_addr);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
            listen(listener_, 8) != 0) {
            std::abort();
        }
        socklen_t length = sizeof where;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&where), &length);
        port_ = ntohs(where.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~RawHttpServer() {
        stop_ = true;
        thread_.join();
        close(listener_);
    }
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    int Port() const { return port_; }
    // Every request read whole so far, as raw bytes.
    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    int Connections() const { return connections_; }

private:
    bool Readable(int fd) const {
        while (!stop_) {
            pollfd watch{fd, POLLIN, 0};
            if (poll(&watch, 1, 20) > 0) {
                return true;
            }
        }
        return false;
    }

    void Serve() {
        while (Readable(listener_)) {
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) {
                continue;
            }
            ++connections_;
            std::string request;
            if (ReadRequest(client, request)) {
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            if (mode_ == Mode::Hold) {
                // Until stopped, or until the client gives up.
                while (!stop_) {
                    char scrap[256];
                    if (!Readable(client) || recv(client, scrap, sizeof scrap, 0) <= 0) {
                        break;
                    }
                }
            } else if (!reply_.empty()) {
                send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            }
            close(client);
        }
    }

    bool ReadRequest(int client, std::string& request) const {
        std::size_t needed = std::string::npos;
        while (request.size() < needed) {
            if (!Readable(client)) {
                return false;
            }
            char chunk[4096];
            const ssize_t got = recv(client, chunk, sizeof chunk, 0);
            if (got <= 0) {
                return false;
            }
            request.append(chunk, static_cast<std::size_t>(got));
            const std::size_t end = request.find("\r\n\r\n");
            if (end != std::string::npos && needed == std::string::npos) {
                needed = end + 4 + ContentLength(request.substr(0, end));
            }
        }
        return true;
    }

    static std::size_t ContentLength(const std::string& head) {
        std::string lower = head;
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        const std::size_t at = lower.find("\r\ncontent-length:");
        return at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + 17, nullptr, 10);
    }

    std::string reply_;
    Mode mode_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace sevenfold::test
