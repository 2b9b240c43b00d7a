#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sevenfold {

// Which addresses the game may send requests to: https anywhere, plain http only to this
// machine (a local service on loopback), nothing else. Parsed with libcurl's own URL parser,
// so the host judged here is the host libcurl connects to ("http://127.0.0.1@example.com/" is
// example.com).
struct HttpUrlCheck {
    bool allowed = false;
    bool loopback = false;     // the host is this machine
    bool credentials = false;  // a user name or password is written in the address
    std::string scheme;        // lower case: "https" or "http" when allowed
    std::string host;          // without IPv6 brackets
    std::string reason;        // why it is refused, for the log; empty when allowed
};

// 127.0.0.0/8 and ::1 written as addresses (IPv4 in dotted decimal, IPv6 in any valid
// form, ::ffff:127.x.y.z included), and the name "localhost" in any letter case with or
// without a final dot. Other names are not loopback, whatever they resolve to.
bool IsLoopbackHost(std::string_view host);

HttpUrlCheck CheckHttpUrl(std::string_view url);

}  // namespace sevenfold
