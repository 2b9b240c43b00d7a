#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "board/WaveAlgorithm.hpp"
#include "progress/GameState.hpp"

namespace sevenfold {
namespace {

constexpr int kSide = 8;

// Cells held as the board holds bricks: a vector of columns of pointers, null when empty.
using Board = std::vector<std::vector<const int*>>;

Board FullBoard(const int& number) {
    return Board(kSide, std::vector<const int*>(kSide, &number));
}

// Up to four in-bounds neighbours (up, down, left, right) without allocating, so the figures
// are those of the searches themselves.
struct Neighbours {
    std::array<Int2, 4> cells;
    int count = 0;
    const Int2* begin() const { return cells.data(); }
    const Int2* end() const { return cells.data() + count; }
};

Neighbours Adjacent(Int2 c) {
    Neighbours result;
    for (const Int2 step : {Int2{0, 1}, Int2{0, -1}, Int2{-1, 0}, Int2{1, 0}}) {
        const Int2 a = c + step;
        if (a.x >= 0 && a.x < kSide && a.y >= 0 && a.y < kSide) {
            result.cells[result.count++] = a;
        }
    }
    return result;
}

auto IsThree = [](const int* brick) { return brick != nullptr && *brick == 3; };

void BM_GetAreaFullBoard(benchmark::State& state) {
    const int three = 3;
    const Board board = FullBoard(three);
    for (auto _ : state) {
        auto area = WaveAlgorithm::GetArea(board, {0, 0}, Adjacent, IsThree);
        benchmark::DoNotOptimize(area);
    }
}
BENCHMARK(BM_GetAreaFullBoard);

void BM_GetPathCornerToCorner(benchmark::State& state) {
    const int three = 3;
    const Board board = FullBoard(three);
    for (auto _ : state) {
        auto path =
            WaveAlgorithm::GetPath(board, {0, 0}, {kSide - 1, kSide - 1}, Adjacent, IsThree);
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_GetPathCornerToCorner);

// An 8 x 8 board full of bricks, a piece of two, a score and a theme.
const GameState& FullGame() {
    static const std::unique_ptr<GameState> game = [] {
        auto made = std::make_unique<GameState>();
        std::vector<int> field(kSide * kSide);
        for (int i = 0; i < kSide * kSide; ++i) {
            field[i] = 1 + i % 7;
        }
        made->SetField(field);
        made->SetNextBricks({2, 5});
        made->SetScore(1234);
        made->SetThemeId("Night");
        return made;
    }();
    return *game;
}

void BM_GameStateToJson(benchmark::State& state) {
    const GameState& game = FullGame();
    for (auto _ : state) {
        auto text = game.ToJson();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_GameStateToJson);

void BM_GameStateFromJson(benchmark::State& state) {
    const std::string text = FullGame().ToJson();
    for (auto _ : state) {
        auto game = GameState::FromJson(text, "bench");
        benchmark::DoNotOptimize(game);
    }
}
BENCHMARK(BM_GameStateFromJson);

}  // namespace
}  // namespace sevenfold
