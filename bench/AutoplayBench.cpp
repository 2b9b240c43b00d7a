#include <benchmark/benchmark.h>

#include <vector>

#include "app/cli/AutoplayPolicy.hpp"
#include "app/cli/DropForecast.hpp"
#include "platform/RND.hpp"

namespace sevenfold {
namespace {

// A Classic board in mid-game (saved order, column by column from the bottom): 15 bricks, 10
// free cells, several groups one brick short of merging.
const std::vector<int> kMidGame = {1, 1, 0, 3, 3, 2, 0, 4, 3, 0, 2, 5, 0,
                                   0, 6, 0, 5, 5, 0, 6, 7, 7, 0, 1, 1};

// The greedy bot's whole choice of one move: every fitting drop of a pair forecast.
void BM_GreedyChoosePairOnClassic(benchmark::State& state) {
    RND::Seed(1);
    AutoplayPolicy policy(AutoplayPolicy::Kind::Greedy, {5, 5}, 3);
    const std::vector<int> piece = {5, 1};
    for (auto _ : state) {
        benchmark::DoNotOptimize(policy.Choose(kMidGame, piece));
    }
}
BENCHMARK(BM_GreedyChoosePairOnClassic);

// One forecast of a drop that merges and cascades (a 5 into 5 5, then 6 6).
void BM_ForecastCascade(benchmark::State& state) {
    DropForecast forecast({5, 5}, 3);
    const std::vector<DropForecast::Brick> bricks = {{{3, 3}, 5}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(forecast.Forecast(kMidGame, bricks));
    }
}
BENCHMARK(BM_ForecastCascade);

}  // namespace
}  // namespace sevenfold
