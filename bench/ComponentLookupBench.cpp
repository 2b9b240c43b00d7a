#include <benchmark/benchmark.h>

#include <utility>

#include "bench/BootedGame.hpp"
#include "platform/HeadlessRunner.hpp"
#include "shell/GameScreen.hpp"
#include "shell/GameSelector.hpp"

namespace sevenfold {
namespace {

template <int N>
class Filler : public Component {};
class Sought : public Component {};

template <int... N>
void AddFillers(Element& element, std::integer_sequence<int, N...>) {
    (element.AddComponent<Filler<N>>(), ...);
}

// GetComponent on an element of eight components of eight types, none of them the one asked
// for: what most of the lookups of a tree walk are.
void BM_GetComponentMissAmongEight(benchmark::State& state) {
    HeadlessRunner runner;
    Element& element = runner.GetEngine().ActiveScreen().CreateRoot("Crowded");
    AddFillers(element, std::make_integer_sequence<int, 8>{});
    for (auto _ : state) {
        benchmark::DoNotOptimize(element.GetComponent<Sought>());
    }
}
BENCHMARK(BM_GetComponentMissAmongEight)->Unit(benchmark::kNanosecond);

// The game screen's selector found from the roots, as the command line's players do after
// every reload: a walk of the whole screen in which nearly every component is not the one
// sought.
void BM_GameFindSelector(benchmark::State& state) {
    BootedGame game;
    HeadlessRunner runner;
    game.Boot().RegisterScreens(runner.GetEngine());
    runner.Load(GameScreen::kName);
    for (auto _ : state) {
        benchmark::DoNotOptimize(runner.GetEngine().FindComponent<GameSelector>());
    }
    state.counters["elements"] = static_cast<double>(runner.GetEngine().ElementCount());
}
BENCHMARK(BM_GameFindSelector)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sevenfold
