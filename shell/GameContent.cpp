/*
 * Turns the content files into the list of games the shell can offer, collecting an error or
 * warning for what is wrong with them. Load takes the listed ids in order and, for each, runs the
 * strict field checks, the booster file checks, the tolerant GamePreset parse and the board size
 * check. The checks only add messages, while the parse produces the preset, so a game with faulty
 * fields is still kept in a repaired form. The shared board content and the theme collections come
 * last, because the themes are checked against the ids that were finally accepted.
 */
#include "shell/GameContent.hpp"

#include <set>

#include "platform/ContentCheck.hpp"
#include "platform/Log.hpp"
#include "platform/Resources.hpp"
#include "progress/BoosterPresetCheck.hpp"
#include "shell/GamePresetCheck.hpp"
#include "shell/GameScreenLayout.hpp"
#include "themes/ThemesCollection.hpp"

namespace sevenfold {
namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// std::to_string writes six decimals, so 1060 arrives as "1060.000000", is cut to "1060." and then
// loses the point. 0.5 becomes "0.5". The point stops the trimming, so zeros of the whole part
// survive.
std::string Number(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// The ids listed in "Games", in order, without duplicates or empty names.
std::vector<std::string> ListedIds(std::vector<std::string>& problems) {
    const std::string file = GameContent::FileOf(GameContent::kListPath);
    std::vector<std::string> ids;
    const auto list = Resources::LoadData(GameContent::kListPath);
    // Points into the data held by list, which must therefore stay alive until the loop below has
    // finished.
    const json::Json* entries = nullptr;
    if (list && list->is_object()) {
        if (const auto found = list->find("gamePresets");
            found != list->end() && found->is_array()) {
            entries = &*found;
        }
    }
    if (entries == nullptr) {
        problems.push_back(file + ": no \"gamePresets\" list of game ids");
        return ids;
    }
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const json::Json& entry = (*entries)[i];
        if (!entry.is_string() || entry.get<std::string>().empty()) {
            // Positions in messages count from 1, so the entry at index 0 is reported as entry 1.
            problems.push_back(file + ": entry " + std::to_string(i + 1) +
                               " is not a game id; left out");
            continue;
        }
        std::string id = entry.get<std::string>();
        // The set takes a copy, which leaves id intact for the message here and for the move into
        // the result below.
        if (!seen.insert(id).second) {
            problems.push_back(file + ": game " + Quoted(id) +
                               " is listed twice; the first one is used");
            continue;
        }
        ids.push_back(std::move(id));
    }
    return ids;
}

void CheckBoardFits(const GamePreset& preset, const std::string& file,
                    std::vector<std::string>& problems) {
    const BoardConfig& board = preset.gameTemplate;
    // The size is cells times cellSize, with no gap or border added. With a cellSize of 200, five
    // columns give 1000, which just fits the 1000 wide area, while six give 1200 and are reported.
    const Float2 size{static_cast<float>(board.bricksCount.x) * board.cellSize,
                      static_cast<float>(board.bricksCount.y) * board.cellSize};
    if (!GameScreenLayout::BoardFits(size)) {
        problems.push_back(file + ": the board is " + Number(size.x) + " × " + Number(size.y) +
                           " units; the screen has room for " +
                           Number(GameScreenLayout::kBoardAreaSize.x) + " × " +
                           Number(GameScreenLayout::kBoardAreaSize.y) +
                           " (lower cellSize or the number of cells)");
    }
}

void Take(const ContentCheck& check, GameContent& content) {
    content.problems.insert(content.problems.end(), check.Errors().begin(), check.Errors().end());
    content.warnings.insert(content.warnings.end(), check.Warnings().begin(),
                            check.Warnings().end());
}

// Each booster file named by a game, once, by the same rule as the games.
void CheckBoosterFiles(const json::Json& game, std::set<std::string, std::less<>>& checked,
                       GameContent& content) {
    // A game that is not an object yields end() here, so the test below covers that case together
    // with a missing "boosters" key.
    const auto boosters = game.is_object() ? game.find("boosters") : game.end();
    if (boosters == game.end() || !boosters->is_array()) {
        return;
    }
    for (const json::Json& entry : *boosters) {
        // The set is shared by the games of one Load, so a booster offered in two games is checked
        // and reported once. A file that cannot be read is passed over silently here, since
        // LoadBooster reports it for each game that names it.
        if (!entry.is_string() || !checked.insert(entry.get<std::string>()).second) {
            continue;
        }
        const std::string name = entry.get<std::string>();
        const std::string path = GamePreset::BoosterResourcePath(name);
        if (const auto data = Resources::LoadData(path)) {
            ContentCheck check(GameContent::FileOf(path));
            CheckBoosterPreset(*data, name, check);
            Take(check, content);
        }
    }
}

}  // namespace

std::string GameContent::FileOf(std::string_view resourcePath) {
    return (Resources::ContentRoot() / (std::string(resourcePath) + ".json")).string();
}

std::vector<std::string> GameContent::GameIds() const {
    std::vector<std::string> ids;
    for (const GamePreset& preset : presets) {
        ids.push_back(preset.name);
    }
    return ids;
}

GameContent GameContent::Load() {
    GameContent content;
    std::set<std::string, std::less<>> boostersChecked;
    // ListedIds has added its own problems before the first pass, so list errors come ahead of
    // those of the games.
    for (const std::string& id : ListedIds(content.problems)) {
        const std::string path = GamePreset::ResourcePath(id);
        const std::string file = FileOf(path);
        const auto data = Resources::LoadData(path);
        if (!data) {
            content.problems.push_back(file + ": game " + Quoted(id) +
                                       " is listed but has no readable content; left out");
            continue;
        }
        ContentCheck check(file);
        CheckGamePreset(*data, check);
        Take(check, content);
        CheckBoosterFiles(*data, boostersChecked, content);
        std::vector<std::string> found;
        // Runs even when the checks above found errors, because FromJson falls back to usable
        // values. Its messages lack the file name, which is why they go through found first.
        GamePreset preset = GamePreset::FromJson(*data, id, file, found);
        for (const std::string& problem : found) {
            content.problems.push_back(file + ": " + problem);
        }
        CheckBoardFits(preset, file, content.problems);
        content.presets.push_back(std::move(preset));
    }
    // Keeps presets non-empty for its users, such as the game selector, which asserts it. The
    // added problem also makes IsClean false, so the fallback cannot pass for good content.
    if (content.presets.empty()) {
        content.problems.push_back(FileOf(kListPath) +
                                   ": no game can be played; using the built-in default game");
        content.presets.push_back(GamePreset::BuiltInDefault());
    }
    std::vector<ContentCheck> shared;
    CheckBoardContent(shared);
    for (const ContentCheck& check : shared) {
        Take(check, content);
    }
    for (const std::string& problem : content.problems) {
        Log::Error(problem);
    }
    for (const std::string& warning : content.warnings) {
        Log::Warning(warning);
    }
    // The theme collections report their own problems, naming their files.
    if (!ThemesCollection::CheckAll(content.GameIds())) {
        // Added after the loop that logs the problems, so it needs its own log call. CheckAll has
        // already logged the details, and this line only makes the failure count in IsClean.
        content.problems.push_back(
            "theme collections of the games are not usable as written (see the errors above)");
        Log::Error(content.problems.back());
    }
    return content;
}

}  // namespace sevenfold
