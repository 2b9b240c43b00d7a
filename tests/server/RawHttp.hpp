#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace sevenfold::test {

// A connection to 127.0.0.1 for bytes no ordinary client sends (chunked or lying lengths,
// half a request).
class RawConnection {
public:
    explicit RawConnection(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval timeout{10, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~RawConnection() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Send(const std::string& bytes) {
        return fd_ >= 0 && ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                               static_cast<ssize_t>(bytes.size());
    }
    // The first bytes the server sends (waiting up to 10 s for them).
    std::string ReadSome() {
        char buffer[4096];
        const ssize_t n = fd_ >= 0 ? recv(fd_, buffer, sizeof buffer, 0) : 0;
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }
    // Everything the server sends until it closes the connection (or 10 s pass).
    std::string ReadToClose() {
        std::string out;
        char buffer[4096];
        ssize_t n = 0;
        while (fd_ >= 0 && (n = recv(fd_, buffer, sizeof buffer, 0)) > 0) {
            out.append(buffer, n);
        }
        return out;
    }
    // The status code of the first answer in `bytes` ("HTTP/1.1 413 …"), or 0.
    static int Status(const std::string& bytes) {
        return bytes.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(bytes.substr(9, 3)) : 0;
    }

private:
    int fd_ = -1;
};

}  // namespace sevenfold::test
