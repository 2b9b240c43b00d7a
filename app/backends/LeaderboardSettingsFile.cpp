/*
 * Gathers the leaderboard's address and key and decides whether they can be used. Read takes the
 * environment first, lets the settings file fill what is still open, then checks the address with
 * CheckHttpUrl and the key with IsUsableKey. The first failure ends it with empty settings and a
 * description, while Load adds the log line. The source of each value travels with it, so that
 * messages can name where a bad value came from without showing the key.
 */
#include "app/backends/LeaderboardSettingsFile.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "app/backends/HttpUrlPolicy.hpp"
#include "platform/Log.hpp"

namespace sevenfold {
namespace {

constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;
constexpr std::size_t kMaxKeyLength = 256;

// A variable set to an empty string counts as unset, so it does not hide the file's value.
std::optional<std::string> NonEmpty(const LeaderboardSettingsFile::Environment& environment,
                                    const char* name) {
    std::optional<std::string> value = environment(name);
    if (value && value->empty()) {
        return std::nullopt;
    }
    return value;
}

// The two values and where each came from.
struct Parts {
    std::optional<std::string> url;
    std::optional<std::string> key;
    std::string urlSource;
    std::string keySource;
};

// Reads the file's values into parts that the environment left open. Returns why the file
// is unusable, or nothing (a missing file is not a problem: it simply gives nothing).
std::optional<std::string> ReadFile(const std::filesystem::path& path, Parts& parts) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return std::nullopt;
    }
    const std::string name = path.string();
    if (!std::filesystem::is_regular_file(path, error)) {
        return name + " is not a file";
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // The size is checked before reading, so an oversized file is never loaded into memory;
    // exactly 65536 bytes still passes.
    if (error || size > kMaxFileBytes) {
        return name + " is unreadable or larger than 64 KiB";
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without the end-of-file bit, and is
    // caught here.
    if (!in && !in.eof()) {
        return name + " cannot be read";
    }
    // The last argument turns exceptions off: malformed JSON gives a discarded value, tested
    // below, instead of a throw.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return name + " is not a JSON object";
    }
    // Both types are checked before either value is stored, so a rejected file leaves parts
    // untouched. A "key" that is a number rejects the file even when the environment supplies the
    // key.
    for (const char* field : {"url", "key"}) {
        if (parsed.contains(field) && !parsed[field].is_string()) {
            return name + ": \"" + field + "\" is not a string";
        }
    }
    // An empty string in the file does count as given, unlike an empty variable: it fails the
    // later checks and is reported as a problem.
    if (!parts.url && parsed.contains("url")) {
        parts.url = parsed["url"].get<std::string>();
        parts.urlSource = name;
    }
    if (!parts.key && parsed.contains("key")) {
        parts.key = parsed["key"].get<std::string>();
        parts.keySource = name;
    }
    return std::nullopt;
}

// Bytes of 0x80 and above fail whether char is signed or not: they are either negative or greater
// than 0x7f.
bool IsUsableKey(const std::string& key) {
    return !key.empty() && key.size() <= kMaxKeyLength &&
           std::all_of(key.begin(), key.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

// Settings stay empty for each failure, and problem decides between a warning and a plain
// information line in Load.
LeaderboardSettingsFile::Result NotSetUp(std::string why, bool problem) {
    return {{}, "not set up: " + std::move(why) + "; nothing is sent", problem};
}

}  // namespace

LeaderboardSettingsFile::Environment LeaderboardSettingsFile::ProcessEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
}

std::optional<std::filesystem::path> LeaderboardSettingsFile::DefaultPath(
    const Environment& environment) {
    const std::optional<std::string> config = environment("XDG_CONFIG_HOME");
    // A relative path is passed over, not resolved against the working directory, and HOME is
    // tried next.
    if (config && !config->empty() && std::filesystem::path(*config).is_absolute()) {
        return std::filesystem::path(*config) / "sevenfold" / "leaderboard.json";
    }
    const std::optional<std::string> home = environment("HOME");
    if (home && !home->empty() && std::filesystem::path(*home).is_absolute()) {
        return std::filesystem::path(*home) / ".config" / "sevenfold" / "leaderboard.json";
    }
    return std::nullopt;
}

LeaderboardSettingsFile::Result LeaderboardSettingsFile::Read(const Environment& environment) {
    Parts parts;
    if ((parts.url = NonEmpty(environment, kUrlVariable))) {
        parts.urlSource = kUrlVariable;
    }
    if ((parts.key = NonEmpty(environment, kKeyVariable))) {
        parts.keySource = kKeyVariable;
    }
    const std::optional<std::filesystem::path> path = DefaultPath(environment);
    if (!parts.url || !parts.key) {
        if (path) {
            // A broken file stops everything here, even if the environment already gave one of the
            // two values.
            if (std::optional<std::string> unusable = ReadFile(*path, parts)) {
                return NotSetUp(*unusable, true);
            }
        }
    }
    if (!parts.url && !parts.key) {
        const std::string file = path ? path->string() : "no settings file (no home folder)";
        return NotSetUp(
            std::string("no ") + file + ", no " + kUrlVariable + " and no " + kKeyVariable, false);
    }
    if (!parts.url) {
        return NotSetUp(std::string("a key but no address (\"url\" or ") + kUrlVariable + ")",
                        true);
    }
    if (!parts.key) {
        return NotSetUp(std::string("an address but no key (\"key\" or ") + kKeyVariable + ")",
                        true);
    }
    std::string url = *parts.url;
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    const HttpUrlCheck check = CheckHttpUrl(url);
    if (!check.allowed) {
        return NotSetUp(
            "the address from " + parts.urlSource + " is not usable (" + check.reason + ")", true);
    }
    if (check.credentials) {
        return NotSetUp("the address from " + parts.urlSource +
                            " carries a user name or password (the key goes in \"key\")",
                        true);
    }
    // The message names the key's source and the rule, not the key itself, as it ends up in the
    // log.
    if (!IsUsableKey(*parts.key)) {
        return NotSetUp("the key from " + parts.keySource +
                            " is not usable (1 to 256 printable ASCII characters, no spaces)",
                        true);
    }
    Result result{{url, *parts.key}, {}, false};
    result.description = result.settings.Redacted() + " (address from " + parts.urlSource +
                         ", key from " + parts.keySource + ")";
    return result;
}

LeaderboardSettings LeaderboardSettingsFile::Load(const Environment& environment) {
    Result result = Read(environment);
    const std::string line = "Leaderboard: " + result.description;
    if (result.problem) {
        Log::Warning(line);
    } else {
        Log::Info(line);
    }
    // A member of a local is not moved from implicitly on return, so without std::move the strings
    // would be copied.
    return std::move(result.settings);
}

}  // namespace sevenfold
