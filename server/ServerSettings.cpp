/*
 * Works out default file paths from the environment and checks listen addresses.
 */
#include "server/ServerSettings.hpp"

#include <cstdlib>

namespace sevenfold::server {
namespace {

std::string XdgFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    // An unset, empty or relative value falls back to the folder under HOME.
    if (value != nullptr && value[0] == '/') {
        return value;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + fallback;
}

}  // namespace

std::string DefaultDatabase() {
    return "sqlite:" + XdgFolder("XDG_DATA_HOME", "/.local/share") +
           "/sevenfold/leaderboard.sqlite3";
}

std::string GameSettingsPath() {
    return XdgFolder("XDG_CONFIG_HOME", "/.config") + "/sevenfold/leaderboard.json";
}

bool IsLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

bool ParseListen(const std::string& text, std::string& host, int& port) {
    // The last colon parts host and port, since an IPv6 host has colons of its own: "[::1]:8640"
    // gives "[::1]" and "8640".
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
        return false;
    }
    std::string h = text.substr(0, colon);
    if (h.front() == '[') {
        if (h.back() != ']' || h.size() < 3) {
            return false;
        }
        h = h.substr(1, h.size() - 2);
    }
    const std::string p = text.substr(colon + 1);
    // Five digits at most keep atoi in range; 99999 passes here and fails the check below.
    if (p.size() > 5 || p.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const int value = std::atoi(p.c_str());
    if (value > 65535) {
        return false;
    }
    // host and port stay untouched unless the whole text is valid.
    host = h;
    port = value;
    return true;
}

}  // namespace sevenfold::server
