/*
 * Loads a game's theme list from its JSON resource and makes sure the result holds at least one
 * theme. LoadReporting fetches the data, FromJson builds and repairs each entry, and the problem
 * lines collected on the way are logged together. Those lines also decide whether the content
 * counts as usable: a single one fails it, though a collection is still returned. Load hands the
 * collection on, while CheckAll keeps only the verdict.
 */
#include "themes/ThemesCollection.hpp"

#include <set>

#include "platform/Log.hpp"
#include "platform/Resources.hpp"

namespace sevenfold {
namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

void LogProblems(std::string_view what, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        Log::Error(std::string(what) + ": " + problem);
    }
}

// Reads and repairs a game's collection; problems are logged as errors naming the file.
ThemesCollection LoadReporting(std::string_view gameId, bool& usable) {
    const std::string path = ThemesCollection::ResourcePath(gameId);
    const std::string file = (Resources::ContentRoot() / (path + ".json")).string();
    const std::string what = "Theme collection of \"" + std::string(gameId) + "\" (" + file + ")";
    std::vector<std::string> problems;
    const std::optional<json::Json> data = Resources::LoadData(path);
    // Missing data is read as an empty object, which leads to the built-in theme just as a file
    // without a list does.
    ThemesCollection collection =
        ThemesCollection::FromJson(data.value_or(json::Json::object()), what, problems);
    if (!data) {
        // Assigned, not appended: FromJson has already reported a missing list, which would blur
        // the real cause.
        problems = {"missing or not JSON; using the built-in default theme"};
    }
    LogProblems(what, problems);
    usable = problems.empty();
    return collection;
}

}  // namespace

std::string ThemesCollection::ResourcePath(std::string_view gameId) {
    return std::string(kResourcePrefix) + std::string(gameId);
}

ThemesCollection ThemesCollection::FromJson(const json::Json& object, std::string_view what,
                                            std::vector<std::string>& problems) {
    ThemesCollection collection;
    // For anything but an object this is end(), so the next test stops before list is
    // dereferenced.
    const auto list = object.is_object() ? object.find("themes") : object.end();
    if (list == object.end() || !list->is_array()) {
        problems.push_back("no \"themes\" list; using the built-in default theme");
    } else if (list->empty()) {
        problems.push_back("lists no themes; using the built-in default theme");
    } else {
        std::set<std::string, std::less<>> names;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json::Json& entry = (*list)[i];
            // Counts from 1 over all entries: the second is "theme 2" even if the first was left
            // out.
            const std::string position = "theme " + std::to_string(i + 1);
            if (!entry.is_object()) {
                problems.push_back(position + " is not an object; left out");
                continue;
            }
            ThemePreset theme = ThemePreset::FromJson(entry, std::string(what) + " " + position);
            const std::string label = theme.name.empty() ? position : "theme " + Quoted(theme.name);
            // Unnamed and repeated themes are reported but stay in the list; only entries that are
            // not objects are dropped.
            if (theme.name.empty()) {
                problems.push_back(position + " has no name");
            } else if (!names.insert(theme.name).second) {
                problems.push_back(label +
                                   " is listed twice; a stored choice finds only the first");
            }
            // Must run before the preset is moved into a shared const object below.
            for (const std::string& repair : theme.Repair(ThemePreset::BuiltInDefault())) {
                problems.push_back(label + ": " + repair);
            }
            collection.themes.push_back(std::make_shared<const ThemePreset>(std::move(theme)));
        }
        if (collection.themes.empty()) {
            problems.push_back("no usable theme; using the built-in default theme");
        }
    }
    // Only reports: with 9 themes a line is added and all 9 stay in the collection.
    if (collection.themes.size() > kMaxThemes) {
        problems.push_back(std::to_string(collection.themes.size()) + " themes; only the first " +
                           std::to_string(kMaxThemes) + " can be chosen");
    }
    // Covers every way to end up empty: no list, an empty list, or a list without objects.
    if (collection.themes.empty()) {
        collection.themes.push_back(
            std::make_shared<const ThemePreset>(ThemePreset::BuiltInDefault()));
    }
    return collection;
}

ThemesCollection ThemesCollection::Load(std::string_view gameId) {
    if (gameId.empty()) {
        ThemesCollection collection;
        collection.themes.push_back(
            std::make_shared<const ThemePreset>(ThemePreset::BuiltInDefault()));
        return collection;
    }
    bool usable = true;
    return LoadReporting(gameId, usable);
}

bool ThemesCollection::CheckAll(const std::vector<std::string>& gameIds) {
    bool allUsable = true;
    for (const std::string& gameId : gameIds) {
        bool usable = true;
        // Runs even after an earlier game has failed, so that each game's problems reach the log.
        LoadReporting(gameId, usable);
        allUsable = allUsable && usable;
    }
    return allUsable;
}

}  // namespace sevenfold
