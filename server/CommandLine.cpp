/*
 * Turns the arguments and the environment into one CommandLine: a command, its settings, and an
 * error or warning text. The settings file, the environment and the options all end in ApplyText,
 * each applied over the one before, so the options are collected first and applied last. Checks
 * that depend on the merged result follow, those on the listening address and the key for the
 * serve command alone. The first error ends the work, and the settings may then be half filled.
 */
#include "server/CommandLine.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "leaderboard/WireJson.hpp"

namespace sevenfold::server {
namespace {

constexpr const char* kEnvPrefix = "SEVENFOLD_LEADERBOARD_";

// Nothing means the file could not be opened. An empty file gives an empty text: inserting no
// characters sets failbit on the string stream, but str() still answers.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ParseInt(const std::string& text, int low, int high, int& out) {
    // Digits alone, and at most ten, the length of 2147483647; a sign, a space or an empty text
    // fails before strtol. With a range of 1 to 1000, "0050" gives 50 and "1001" is refused,
    // leaving `out` untouched.
    if (text.empty() || text.size() > 10 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value < low || value > high) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool ParseNumber(const std::string& text, double low, double high, double& out) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be used up, so "10x" fails. The range is written as a negated test
    // because NaN compares false with everything and would slip past value < low || value > high.
    if (text.empty() || end != text.c_str() + text.size() || !(value >= low && value <= high)) {
        return false;
    }
    out = value;
    return true;
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    // Empty items are dropped: "a,,b," gives a and b, and an empty text gives an empty list.
    // Spaces around an item are kept.
    while (std::getline(in, item, ',')) {
        if (!item.empty()) {
            out.push_back(item);
        }
    }
    return out;
}

// One named setting given as text (from the environment or the command line).
bool ApplyText(ServerSettings& s, const std::string& name, const std::string& value,
               std::string& error) {
    // Stays true for settings taken as plain text. The database, key and basePath are checked in
    // ParseCommandLine, once no later source can replace them.
    bool ok = true;
    if (name == "listen") {
        ok = ParseListen(value, s.listenHost, s.listenPort);
    } else if (name == "database") {
        s.database = value;
    } else if (name == "key") {
        s.key = value;
    } else if (name == "basePath") {
        s.basePath = value;
    } else if (name == "pageSize") {
        ok = ParseInt(value, 1, 1000, s.pageSize);
    } else if (name == "gameTypes") {
        // Cleared first, so a later source replaces the list instead of adding to it: "2,3" from
        // the file and then "4" from the environment leaves 4. An empty value leaves no types,
        // which ParseCommandLine refuses unless a later source names some.
        s.gameTypes.clear();
        for (const std::string& item : SplitList(value)) {
            int type = 0;
            // After one bad item `ok` stays false and the rest are no longer parsed. The zeros
            // pushed from then on do not matter, as the caller returns with the error.
            ok = ok && ParseInt(item, 0, 2147483647, type);
            s.gameTypes.push_back(type);
        }
    } else if (name == "rateLimitPerSecond") {
        ok = ParseNumber(value, 0, 1e9, s.rateLimitPerSecond);
    } else if (name == "rateLimitBurst") {
        ok = ParseNumber(value, 1, 1e9, s.rateLimitBurst);
    } else if (name == "readTimeoutSeconds") {
        ok = ParseInt(value, 1, 3600, s.readTimeoutSeconds);
    } else if (name == "writeTimeoutSeconds") {
        ok = ParseInt(value, 1, 3600, s.writeTimeoutSeconds);
    } else if (name == "idleTimeoutSeconds") {
        ok = ParseInt(value, 1, 3600, s.idleTimeoutSeconds);
    } else if (name == "threads") {
        ok = ParseInt(value, 1, 4096, s.threads);
    } else if (name == "databaseConnections") {
        ok = ParseInt(value, 1, 1024, s.databaseConnections);
    } else if (name == "trustedProxies") {
        s.trustedProxies = SplitList(value);
    } else {
        // The environment and the options pass known names, so this is reached through a key of
        // the settings file; a misspelt key is reported, not ignored.
        error = "unknown setting \"" + name + "\"";
        return false;
    }
    if (!ok) {
        error = "the setting \"" + name + "\" has a bad value";
    }
    return ok;
}

// The environment variable of a setting: pageSize -> SEVENFOLD_LEADERBOARD_PAGE_SIZE.
std::string VariableOf(const std::string& name) {
    std::string out = kEnvPrefix;
    for (const char c : name) {
        if (c >= 'A' && c <= 'Z') {
            out += '_';
            out += c;
        } else {
            out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
    }
    return out;
}

// A setting must be listed here to be read from the environment. File keys and options reach
// ApplyText without this table, so a new setting needs both places.
const char* const kSettingNames[] = {"listen",
                                     "database",
                                     "key",
                                     "basePath",
                                     "pageSize",
                                     "gameTypes",
                                     "rateLimitPerSecond",
                                     "rateLimitBurst",
                                     "readTimeoutSeconds",
                                     "writeTimeoutSeconds",
                                     "idleTimeoutSeconds",
                                     "threads",
                                     "databaseConnections",
                                     "trustedProxies"};

// A settings file: one JSON object whose keys are the setting names; numbers, strings, and
// arrays for the two lists.
bool ApplyFile(ServerSettings& s, const std::string& path, std::string& error,
               std::string& warning) {
    const std::optional<std::string> text = ReadFile(path);
    if (!text) {
        error = "cannot read the settings file " + path;
        return false;
    }
    const std::optional<wire::Json> json = wire::Parse(*text);
    if (!json || !json->is_object()) {
        error = "the settings file " + path + " is not a JSON object";
        return false;
    }
    for (auto it = json->begin(); it != json->end(); ++it) {
        // Each value becomes the text the environment would hold, so ApplyText has one format to
        // parse: 50 becomes "50" and [2,3] becomes "2,3". Null or a nested object stays an empty
        // text, which pageSize refuses and which makes database fall back to its default.
        std::string value;
        if (it->is_string()) {
            value = it->get<std::string>();
        } else if (it->is_number() || it->is_boolean()) {
            value = wire::Write(*it);
        } else if (it->is_array()) {
            for (const wire::Json& item : *it) {
                value += (value.empty() ? "" : ",") +
                         (item.is_string() ? item.get<std::string>() : wire::Write(item));
            }
        }
        if (!ApplyText(s, it.key(), value, error)) {
            error = path + ": " + error;
            return false;
        }
    }
    struct stat info {};
    // 077 covers the permission bits of group and others: mode 0640 leaves 040 and warns, 0600
    // leaves 0. The settings apply either way.
    if (json->contains("key") && stat(path.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
        warning =
            "the settings file " + path + " holds the key and others may read it: chmod 600 it";
    }
    return true;
}

bool ValidKey(const std::string& key) {
    if (key.size() < 16 || key.size() > 256) {
        return false;
    }
    for (const char c : key) {
        // The range leaves out the space and the control characters. Where char is signed, bytes
        // from 0x80 up are negative and fail the lower bound.
        if (c < 0x21 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

// The key the game was given, from its settings file (used by --dev only).
std::string GameKey() {
    // Each failure, from an unreadable file to a key that is not a string, ends in an empty text,
    // which ParseCommandLine then reports as a missing key.
    const std::optional<std::string> text = ReadFile(GameSettingsPath());
    if (!text) {
        return {};
    }
    const std::optional<wire::Json> json = wire::Parse(*text);
    const wire::Json* key = json ? wire::FindKey(*json, "key") : nullptr;
    return key != nullptr && key->is_string() ? key->get<std::string>() : std::string();
}

}  // namespace

Environment ProcessEnvironment() {
    // A variable set to an empty text is returned as empty, not as absent, so it still overrides
    // the file: an empty page size is an error.
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
}

CommandLine ParseCommandLine(const std::vector<std::string>& args, const Environment& env) {
    CommandLine out;
    // Read before the arguments, so that --config can replace it.
    std::optional<std::string> config = env(std::string(kEnvPrefix) + "CONFIG");
    std::vector<std::pair<std::string, std::string>> options;
    std::size_t i = 0;
    // The word counts as a command in first place only; further on it is an unknown argument.
    if (!args.empty() && args[0] == "export") {
        out.command = CommandLine::Command::Export;
        i = 1;
    }
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out.command = CommandLine::Command::Help;
            // Returns before a settings file is read, so a broken file cannot keep the help from
            // being shown.
            return out;
        }
        if (arg == "--dev") {
            out.settings.dev = true;
            continue;
        }
        // The next argument is taken as the value whatever it looks like, even "--dev". An option
        // in last place falls through to the "needs a value" error below.
        if ((arg == "--listen" || arg == "--database" || arg == "--config") &&
            i + 1 < args.size()) {
            const std::string& value = args[++i];
            if (arg == "--config") {
                config = value;
            } else {
                // Dropping the two dashes gives the name ApplyText knows: --listen becomes listen.
                options.emplace_back(arg.substr(2), value);
            }
            continue;
        }
        out.error = arg.rfind("--", 0) == 0 &&
                            (arg == "--listen" || arg == "--database" || arg == "--config")
                        ? arg + " needs a value"
                        : "unknown argument \"" + arg + "\"";
        return out;
    }

    ServerSettings& s = out.settings;
    if (config && !ApplyFile(s, *config, out.error, out.warning)) {
        return out;
    }
    for (const char* name : kSettingNames) {
        if (const std::optional<std::string> value = env(VariableOf(name))) {
            if (!ApplyText(s, name, *value, out.error)) {
                out.error = VariableOf(name) + ": " + out.error;
                return out;
            }
        }
    }
    // Applied in the order given, so of two --listen options the later one wins.
    for (const auto& [name, value] : options) {
        if (!ApplyText(s, name, value, out.error)) {
            out.error = "--" + name + ": " + out.error;
            return out;
        }
    }
    // Done after all sources, so an empty text that is still there at the end also selects the
    // default.
    if (s.database.empty()) {
        s.database = DefaultDatabase();
    }
    // rfind with position 0 can match at the start only, which makes it a prefix test.
    if (s.database.rfind("sqlite:", 0) != 0 && s.database.rfind("postgresql://", 0) != 0 &&
        s.database.rfind("postgres://", 0) != 0) {
        out.error = "the database must be sqlite:PATH or a postgresql:// URL";
        return out;
    }
    if (s.gameTypes.empty()) {
        out.error = "no game types to serve";
        return out;
    }
    // An empty path is allowed, and testing for it first keeps front() and back() off an empty
    // string. "/" alone is refused, since it also ends with a slash.
    if (!s.basePath.empty() && (s.basePath.front() != '/' || s.basePath.back() == '/')) {
        out.error = "the base path must begin with / and not end with it (e.g. /api)";
        return out;
    }
    // Export leaves here: it neither listens nor needs a key.
    if (out.command != CommandLine::Command::Serve) {
        return out;
    }
    // Comes before GameKey(), so the game's key is taken up for a loopback address only.
    if (s.dev && !IsLoopback(s.listenHost)) {
        out.error = "--dev listens on loopback only (e.g. --listen 127.0.0.1:8640)";
        return out;
    }
    // A key from the file or the environment wins; the game's key just fills a gap, and it has to
    // pass ValidKey like any other.
    if (s.key.empty() && s.dev) {
        s.key = GameKey();
    }
    if (s.key.empty()) {
        out.error =
            "no API key: set SEVENFOLD_LEADERBOARD_KEY or \"key\" in the --config file "
            "(35 printable characters without spaces, e.g. "
            "`tr -dc A-Za-z0-9 </dev/urandom | head -c 35`)";
        return out;
    }
    if (!ValidKey(s.key)) {
        out.error = "the API key must be 16 to 256 printable ASCII characters without spaces";
    }
    return out;
}

std::string HelpText() {
    // The defaults and variable names are written out by hand, so a change to the settings, their
    // defaults or kEnvPrefix has to be repeated in this text.
    return R"(sevenfold-leaderboard: the game's online leaderboard service

usage: sevenfold-leaderboard [--listen ADDR:PORT] [--database URL] [--config FILE] [--dev]
       sevenfold-leaderboard export [--database URL] [--config FILE]

  --listen ADDR:PORT  where to accept connections (default 127.0.0.1:8640; port 0 picks a
                      free one); the first line printed is "listening on ADDR:PORT"
  --database URL      sqlite:PATH (default: sqlite:$XDG_DATA_HOME/sevenfold/leaderboard.sqlite3)
                      or postgresql://USER@HOST/DB for many instances on one database
  --config FILE       a JSON settings file (also SEVENFOLD_LEADERBOARD_CONFIG)
  --dev               loopback only; without a key set, takes the one of the game's
                      settings file ($XDG_CONFIG_HOME/sevenfold/leaderboard.json)
  export              writes every row as CSV to standard output and exits
  --help              this text

Settings (file key / environment variable, the command line wins over both):
  key                  SEVENFOLD_LEADERBOARD_KEY                 the "brisko-api-key" (required)
  listen, database     SEVENFOLD_LEADERBOARD_LISTEN, _DATABASE
  basePath             SEVENFOLD_LEADERBOARD_BASE_PATH           default /api
  pageSize             SEVENFOLD_LEADERBOARD_PAGE_SIZE           default 50
  gameTypes            SEVENFOLD_LEADERBOARD_GAME_TYPES          default 2 (comma list)
  rateLimitPerSecond   SEVENFOLD_LEADERBOARD_RATE_LIMIT_PER_SECOND  default 10 per address, 0 off
  rateLimitBurst       SEVENFOLD_LEADERBOARD_RATE_LIMIT_BURST    default 40
  readTimeoutSeconds, writeTimeoutSeconds, idleTimeoutSeconds    default 5 each
  threads              SEVENFOLD_LEADERBOARD_THREADS             default 32 connections at once
  databaseConnections  SEVENFOLD_LEADERBOARD_DATABASE_CONNECTIONS  default 8 (PostgreSQL)
  trustedProxies       SEVENFOLD_LEADERBOARD_TRUSTED_PROXIES     proxy addresses (comma list)

Requests: POST {basePath}/score, POST {basePath}/user, GET {basePath}/scorelist/ID/GAME,
GET /healthz. SIGTERM or SIGINT stops after the requests in flight.
)";
}

}  // namespace sevenfold::server
