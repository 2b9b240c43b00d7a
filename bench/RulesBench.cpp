#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "app/cli/AutoplayPolicy.hpp"
#include "app/cli/DropForecast.hpp"
#include "platform/RND.hpp"

namespace sevenfold {
namespace {

constexpr Int2 kClassic{5, 5};
constexpr int kBricksToMerge = 3;

// A piece as the game deals it: one or two different numbers from 1 to 7.
std::vector<int> Deal() {
    std::vector<int> piece(static_cast<std::size_t>(RND::GetInt(0, 2) + 1));
    for (std::size_t i = 0; i < piece.size(); ++i) {
        do {
            piece[i] = RND::GetInt(1, DropForecast::kMaxNumber + 1);
        } while (i > 0 && piece[i] == piece[0]);
    }
    return piece;
}

// One Classic move on the board's numbers alone, with no engine: the greedy bot's choice, the
// drop resolved by the merge rules (cascades and explosions), the next deal. A game that can
// take no piece starts again on an empty board, untimed. `sevenfold simulate` makes the same
// moves on the real game screen; scripts/bench prints the ratio of the two.
void BM_RulesMoveClassic(benchmark::State& state) {
    RND::Seed(1);
    AutoplayPolicy policy(AutoplayPolicy::Kind::Greedy, kClassic, kBricksToMerge);
    DropForecast rules(kClassic, kBricksToMerge);
    std::vector<int> board(static_cast<std::size_t>(kClassic.x * kClassic.y), 0);
    std::vector<int> piece = Deal();
    std::vector<DropForecast::Brick> bricks;
    long games = 0;
    for (auto _ : state) {
        std::optional<AutoplayPolicy::Drop> drop = policy.Choose(board, piece);
        if (!drop) {
            state.PauseTiming();
            std::fill(board.begin(), board.end(), 0);
            ++games;
            state.ResumeTiming();
            drop = policy.Choose(board, piece);
        }
        bricks.clear();
        bricks.push_back({drop->cell, piece[0]});
        if (piece.size() > 1) {
            bricks.push_back({drop->cell + DropForecast::PairOffset(drop->turns), piece[1]});
        }
        benchmark::DoNotOptimize(rules.Apply(board, bricks));
        piece = Deal();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["games"] = static_cast<double>(games);
}
BENCHMARK(BM_RulesMoveClassic)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace sevenfold
