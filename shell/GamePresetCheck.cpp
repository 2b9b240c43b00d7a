/*
 * Checks content strictly and writes its findings into ContentCheck objects without building or
 * changing any game data. CheckGamePreset works on data the caller has already loaded and passes
 * each nested record to its own checker, carrying the board size from one to the next.
 * CheckBoardContent loads its files itself and appends one check for each, so a file that cannot
 * be read still leaves an entry with an error.
 */
#include "shell/GamePresetCheck.hpp"

#include <initializer_list>
#include <string>

#include "board/BoardConfigCheck.hpp"
#include "board/BoardTemplate.hpp"
#include "board/BrickTemplates.hpp"
#include "platform/AnimatorControllerCheck.hpp"
#include "platform/Resources.hpp"
#include "progress/BoosterPresetCheck.hpp"
#include "sound/SfxMixer.hpp"
#include "sound/SoundCollectionContent.hpp"
#include "sound/SoundContentCheck.hpp"

namespace sevenfold {
namespace {

using Need = ContentCheck::Need;

constexpr std::size_t kMaxBoosters = 8;

std::string FileOf(std::string_view path) {
    return (Resources::ContentRoot() / (std::string(path) + ".json")).string();
}

// The checks of one file, or its error when it cannot be read.
template <typename Checker>
void CheckFile(std::string_view path, std::vector<ContentCheck>& checks, Checker checker) {
    // The reference points into the vector and stays valid only until the next append, so a
    // checker must not add to checks while it runs.
    ContentCheck& check = checks.emplace_back(FileOf(path));
    const std::optional<json::Json> data = Resources::LoadData(path);
    if (!data) {
        check.Error("(the file)", "missing or not JSON");
        return;
    }
    checker(*data, check);
}

}  // namespace

void CheckGamePreset(const json::Json& object, ContentCheck& check) {
    if (!object.is_object()) {
        check.Error("(the file)", "must be a JSON object");
        return;
    }
    if (const json::Json* price = check.Object(object, "", "price", Need::Expected, "free")) {
        CheckPrice(*price, "price", check);
    }
    // Stands in as the board size when "gameTemplate" is missing, so that the last chance can
    // still be checked against a 5 by 5 board. It has to agree with the default of BoardConfig.
    Int2 board{5, 5};
    if (const json::Json* config =
            check.Object(object, "", "gameTemplate", Need::Expected, "the default board")) {
        board = CheckBoardConfig(*config, "gameTemplate", check);
    }
    if (const json::Json* lastChance =
            check.Object(object, "", "lastChance", Need::Expected, "the default last chance")) {
        CheckLastChance(*lastChance, "lastChance", board, check);
    }
    if (const json::Json* boosters =
            check.List(object, "", "boosters", Need::Expected, 0, kMaxBoosters, "no boosters")) {
        // Only the names are checked here; the files behind them are not opened.
        for (std::size_t i = 0; i < boosters->size(); ++i) {
            const json::Json& name = (*boosters)[i];
            if (!name.is_string() || name.get<std::string>().empty()) {
                check.Error(ContentCheck::Item("boosters", i), "must be a booster file name");
            }
        }
    }
}

void CheckBoardContent(std::vector<ContentCheck>& checks) {
    const auto animator = [&checks](std::string_view path,
                                    std::initializer_list<std::string_view> triggers) {
        // Copying an initializer_list does not copy its elements, which live only until the
        // animator call ends. That is enough because CheckFile runs the lambda at once; the lambda
        // must not be kept for later.
        CheckFile(path, checks, [triggers](const json::Json& data, ContentCheck& check) {
            CheckAnimatorController(data, triggers, check);
        });
    };
    animator(BrickTemplates::kBrickAnimations, {"Land", "Merge", "Destroy", "Blink", "Default"});
    animator(BoardTemplate::kBoardAnimations, {"Big", "Middle", "Small"});
    animator("Animations/CoinVFX", {});
    animator("Animations/DestroyVFX", {});
    CheckFile(SoundCollectionContent::kResourcePath, checks, CheckSoundCollection);
    CheckFile(SfxMixer::kResourcePath, checks, CheckSfxMixer);
}

}  // namespace sevenfold
