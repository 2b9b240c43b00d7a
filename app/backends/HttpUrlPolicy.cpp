/*
 * Decides whether the game may send a request to an address. CheckHttpUrl turns away spaces and
 * control characters first, lets libcurl split the rest, then judges the scheme and host that come
 * back, asking IsLoopbackHost whether plain http is acceptable. A refusal carries its reason in
 * the returned HttpUrlCheck; nothing is sent or looked up by name here.
 */
#include "app/backends/HttpUrlPolicy.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "app/backends/CurlLibrary.hpp"

namespace sevenfold {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Dereferences without a check, so CurlLibrary::Get() must be known to be non-null; CheckHttpUrl
// tests that before it calls any helper relying on this.
const CurlLibrary& Curl() {
    return *CurlLibrary::Get();
}

struct UrlDeleter {
    void operator()(CURLU* url) const { Curl().urlCleanup(url); }
};

// Copies the text and then frees libcurl's buffer, which would otherwise leak. An absent part,
// such as a user name nobody wrote, comes back as nullopt.
std::optional<std::string> Part(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (Curl().urlGet(url, part, &text, 0) != CURLUE_OK || text == nullptr) {
        return std::nullopt;
    }
    std::string value(text);
    Curl().freeText(text);
    return value;
}

HttpUrlCheck Refused(std::string reason) {
    HttpUrlCheck check;
    check.reason = std::move(reason);
    return check;
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
    std::string name = Lower(host);
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') {
        name = name.substr(1, name.size() - 2);
    }
    if (name == "localhost" || name == "localhost.") {
        return true;
    }
    in_addr v4{};
    if (inet_pton(AF_INET, name.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, name.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6)) {
            return true;
        }
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

HttpUrlCheck CheckHttpUrl(std::string_view url) {
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            return Refused("the address holds spaces or control characters");
        }
    }
    if (CurlLibrary::Get() == nullptr) {
        return Refused("libcurl is not available to read the address");
    }
    std::unique_ptr<CURLU, UrlDeleter> parsed(Curl().urlNew());
    if (!parsed) {
        return Refused("out of memory");
    }
    const std::string text(url);
    // With no flags set libcurl does not guess a scheme, so "example.com/api" is refused here.
    if (Curl().urlSet(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        return Refused("not a web address");
    }
    const std::optional<std::string> scheme = Part(parsed.get(), CURLUPART_SCHEME);
    std::optional<std::string> host = Part(parsed.get(), CURLUPART_HOST);
    if (!scheme || !host || host->empty()) {
        return Refused("not a web address with a host");
    }
    if (host->size() >= 2 && host->front() == '[' && host->back() == ']') {
        *host = host->substr(1, host->size() - 2);
    }
    HttpUrlCheck check;
    check.scheme = Lower(*scheme);
    check.host = *host;
    check.loopback = IsLoopbackHost(*host);
    check.credentials = Part(parsed.get(), CURLUPART_USER).has_value() ||
                        Part(parsed.get(), CURLUPART_PASSWORD).has_value();
    if (check.scheme == "https" || (check.scheme == "http" && check.loopback)) {
        check.allowed = true;
        return check;
    }
    check.reason = check.scheme == "http"
                       ? "plain http is only sent to this machine (127.0.0.0/8, ::1, localhost)"
                       : "only https (or http to this machine) is sent";
    return check;
}

}  // namespace sevenfold
