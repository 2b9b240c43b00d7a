/*
 * Checks that an address is a web address and hands it to the opener program as a child process.
 * Open lets IsWebUrl decide before anything is started, and returns once the child runs or has
 * failed to start. A detached thread then waits for the child, so the caller does not block on it.
 */
#include "app/backends/UrlOpener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/Log.hpp"

extern char** environ;

namespace sevenfold {
namespace {

constexpr std::size_t kLongestUrl = 4096;

// The prefix must be given in lower case, since only the text's letters are folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool UrlOpener::IsWebUrl(std::string_view url) {
    if (url.size() > kLongestUrl) {
        return false;
    }
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    // Read as unsigned, bytes from 0x80 up pass; as a signed char they would be negative and count
    // as control characters.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) {
            return false;
        }
    }
    // A host must follow the scheme.
    return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
}

bool UrlOpener::Open(std::string_view url) const {
    if (!IsWebUrl(url)) {
        Log::Warning("Open URL: refused \"" + std::string(url.substr(0, 200)) +
                     "\": only http and https addresses are opened");
        return false;
    }
    std::string address(url);
    std::string program = program_;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning("Open URL: cannot start " + program + ": " + std::strerror(error));
        return false;
    }
    // Without waitpid the ended child would stay a zombie; a wait broken off by a signal is taken
    // up again.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace sevenfold
