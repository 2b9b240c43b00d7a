#pragma once

#include <string>
#include <string_view>

#include "board/EffectTemplates.hpp"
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
    ContentRun() {
        Services::SetStore(&store_);
        Services::SetAudio(&audio_);
        Reset();
        Resources::SetContentRoot(SEVENFOLD_SOURCE_DIR "/content");
        // One game keeps a run short; its boosters, themes and animations are the shipped ones.
        Resources::RegisterData("Games", json::Json::parse(R"({"gamePresets":["Classic"]})"));
        EffectTemplates::Register();
    }
    ~ContentRun() {
        Reset();
        Resources::Clear();
        Services::SetAudio(nullptr);
        Services::SetStore(nullptr);
    }
    ContentRun(const ContentRun&) = delete;
    ContentRun& operator=(const ContentRun&) = delete;

    // Plays `text` as the content at `path`.
    void Play(std::string_view path, std::string_view text) {
        const json::Json parsed = json::Json::parse(text.begin(), text.end(), nullptr, false);
        if (parsed.is_discarded()) {
            // Text that is no JSON never reaches a reader: Resources gives nothing for it.
            return;
        }
        Resources::RegisterData(std::string(path), parsed);
        const GameContent content = GameContent::Load();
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
            runner.Register(std::string(GameScreen::kName), [&content](Screen& screen) {
                GameScreen::Build(screen, content.presets);
            });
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
