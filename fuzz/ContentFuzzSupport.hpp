#pragma once

#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.hpp"
#include "platform/HeadlessAudio.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/MemoryStore.hpp"
#include "platform/Resources.hpp"
#include "platform/Services.hpp"
#include "progress/BoostersController.hpp"
#include "progress/GameState.hpp"
#include "progress/SavedGameFit.hpp"
#include "progress/UserProgress.hpp"
#include "shell/GameBoot.hpp"
#include "shell/GameContent.hpp"
#include "shell/GameScreen.hpp"
#include "shell/ScriptPlayer.hpp"
#include "themes/ThemeController.hpp"

// The content fuzz targets: each puts the fuzzed text in place of one shipped content file
// and checks the rule content is held to: either the content check reports it, every line
// naming a file, or the game built from it plays a few drops without a fault and keeps a
// save it can resume.
namespace sevenfold::fuzz {

class ContentRun {
public:
    ContentRun() { Reset(); }
    ~ContentRun() { Reset(); }
    ContentRun(const ContentRun&) = delete;
    ContentRun& operator=(const ContentRun&) = delete;

    // Plays `text` as the content at `path`.
    void Play(std::string_view path, std::string_view text) {
        const json::Json parsed = json::Json::parse(text.begin(), text.end(), nullptr, false);
        if (parsed.is_discarded()) {
            // Text that is no JSON never reaches a reader: Resources gives nothing for it.
            return;
        }
        // One game keeps a run short; its boosters, themes and animations are the shipped ones.
        Resources::RegisterData("Games", json::Json::parse(R"({"gamePresets":["Classic"]})"));
        Resources::RegisterData(std::string(path), parsed);
        const GameBoot boot({.devices = {.store = &store_, .audio = &audio_},
                             .contentRoot = SEVENFOLD_SOURCE_DIR "/content"});
        const GameContent& content = boot.Content();
        FUZZ_CHECK(!content.presets.empty());
        if (!content.IsClean()) {
            for (const std::string& problem : content.problems) {
                FUZZ_CHECK(problem.find(".json") != std::string::npos ||
                           problem.find("theme collections") != std::string::npos);
            }
            return;
        }
        const GamePreset& game = content.presets.front();
        {
            HeadlessRunner runner(0.25f);
            boot.RegisterScreens(runner.GetEngine());
            runner.Load(GameScreen::kName);
            ScriptPlayer player(runner);
            const Int2 cells[] = {{0, 0}, {1, 0}, {2, 1}, {0, 2}, {3, 3}, {1, 4}};
            int line = 0;
            for (const Int2 cell : cells) {
                std::string output;
                // A drop may fail (a locked game, a game over); it must not fault.
                player.Run({.kind = ScriptCommand::Kind::Drop,
                            .line = ++line,
                            .cell = cell,
                            .turns = line % 4},
                           output);
            }
        }
        if (store_.HasKey(game.name)) {
            const auto saved = GameState::FromJson(store_.GetString(game.name), "fuzzed save");
            FUZZ_CHECK(saved != nullptr);
            FUZZ_CHECK(saved->IsGameOver() ||
                       SavedGameFit::Of(*saved, game.gameTemplate.bricksCount,
                                        game.gameTemplate.nextBrickMaxCount)
                               .verdict != SavedGameFit::Verdict::Unusable);
        }
    }

private:
    static void Reset() {
        ThemeController::ResetForTests();
        BoostersController::ResetForTests();
        UserProgress::ResetForTests();
    }

    MemoryStore store_;
    HeadlessAudio audio_;
    LogLines log_;
};

}  // namespace sevenfold::fuzz
