#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "board/EffectTemplates.hpp"
#include "common/ProgressFixture.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Text.hpp"
#include "shell/GameBoot.hpp"
#include "shell/GameScreen.hpp"
#include "shell/GameSelector.hpp"
#include "shell/ScriptPlayer.hpp"

namespace sevenfold::testing {

// The real game screen run headless on the shipped content, over an in-memory store; the
// script player drives it with real gestures (player.Run(...), or Drop below).
class GameScreenFixture : public ProgressFixture {
protected:
    GameScreenFixture() : shipped_(boot.Content().presets) {
        boot.RegisterScreens(runner.GetEngine());
    }

    // Builds the screen around these games, as after a launch (one frame has run).
    void Load(std::vector<GamePreset> presets) {
        boot.SetGames(std::move(presets));
        runner.Load(GameScreen::kName);
    }
    void LoadShipped() { Load(shipped_); }

    GameSelector& Selector() { return *runner.GetEngine().FindComponent<GameSelector>(true); }

    // Stores a running game under the id: bricks as (x, y, number) on a board of that size.
    void StoreGame(const std::string& id, Int2 size,
                   const std::vector<std::tuple<int, int, int>>& bricks,
                   const std::vector<int>& piece, int topScore = 0) {
        GameState state;
        state.SetScore(topScore);
        state.SetScore(0);
        std::vector<int> field(static_cast<std::size_t>(size.x * size.y), 0);
        for (const auto& [x, y, number] : bricks) {
            field[static_cast<std::size_t>(GameState::FieldIndex({x, y}, size.y))] = number;
        }
        state.SetField(field);
        state.SetNextBricks(piece);
        store.SetString(id, state.ToJson());
    }

    // Drops the piece with its first brick on the cell and waits until the board settles; the
    // reason when that could not be done.
    std::optional<std::string> Drop(Int2 cell, int turns = 0) {
        std::string output;
        return player.Run({.kind = ScriptCommand::Kind::Drop, .cell = cell, .turns = turns},
                          output);
    }

    std::string Label(const std::string& path) const {
        return runner.Find<Text>("Background/" + path)->Value();
    }

    GameBoot boot{{.devices = {.store = &store},
                   .contentRoot = std::string(SEVENFOLD_SOURCE_DIR) + "/content"}};
    HeadlessRunner runner;
    ScriptPlayer player{runner};

private:
    std::vector<GamePreset> shipped_;
};

}  // namespace sevenfold::testing
