#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BootedGame.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Log.hpp"
#include "platform/MemoryStore.hpp"
#include "platform/Resources.hpp"
#include "platform/ScreenBuilder.hpp"
#include "shell/GameBoot.hpp"
#include "shell/GameScreen.hpp"

namespace sevenfold {
namespace {

const std::string kGamePath = "Screens/" + std::string(GameScreen::kName);

// Reading content/Screens/Game.json from disk and checking it against the registry.
void BM_GameScreenRead(benchmark::State& state) {
    BootedGame game;
    for (auto _ : state) {
        std::vector<std::string> problems;
        const auto data = Resources::LoadData(kGamePath);
        auto description =
            ScreenDescription::Read(*data, kGamePath, game.Boot().Registry(), problems);
        benchmark::DoNotOptimize(description);
    }
}
BENCHMARK(BM_GameScreenRead)->Unit(benchmark::kMicrosecond);

// Reading it and building the screen, up to the end of its first frame (the game selector has
// built the board and the piece, the board has resumed its game).
void BM_GameScreenReadAndBuild(benchmark::State& state) {
    BootedGame game;
    HeadlessRunner runner;
    const ComponentRegistry& registry = game.Boot().Registry();
    std::optional<ScreenDescription> description;
    runner.Register("Game",
                    [&](Screen& screen) { ScreenBuilder::Build(*description, registry, screen); });
    for (auto _ : state) {
        std::vector<std::string> problems;
        const auto data = Resources::LoadData(kGamePath);
        description = ScreenDescription::Read(*data, kGamePath, registry, problems);
        runner.Load("Game");
    }
}
BENCHMARK(BM_GameScreenReadAndBuild)->Unit(benchmark::kMicrosecond);

// A restart as the game pays it: the registered game screen (its description read once at
// boot) torn down, built anew and run through its first frame, where its components start.
void BM_GameScreenReload(benchmark::State& state) {
    BootedGame game;
    HeadlessRunner runner;
    game.Boot().RegisterScreens(runner.GetEngine());
    runner.Load(GameScreen::kName);
    for (auto _ : state) {
        runner.GetEngine().ReloadScreen();
        runner.Frame();
    }
}
BENCHMARK(BM_GameScreenReload)->Unit(benchmark::kMicrosecond);

// The whole start-up of the game before its first frame: services, templates, content and
// screens read and checked.
void BM_GameBoot(benchmark::State& state) {
    Log::SetSink([](LogLevel, std::string_view) {});
    MemoryStore store;
    for (auto _ : state) {
        GameBoot boot({.devices = {.store = &store},
                       .contentRoot = std::string(SEVENFOLD_SOURCE_DIR) + "/content"});
        benchmark::DoNotOptimize(boot.IsClean());
    }
    Log::SetSink({});
}
BENCHMARK(BM_GameBoot)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sevenfold
