/*
 * Times engine frames over one fixed screen, first alone and then with the draw list built after
 * each frame, so the difference between the two is roughly what the list costs. The screen is
 * registered and loaded before the timed loop, which keeps building it out of the figures.
 */
#include <benchmark/benchmark.h>

#include "platform/Graphic.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/MoveHelper.hpp"

namespace sevenfold {
namespace {

// Adds nothing to Component; it gives a cell something to start its routine on.
class Mover : public Component {};

// A board-like screen: 1,000 drawn elements in rows of 10 under 100 parents, 200 of them
// moving (tweens long enough never to finish while measured).
void BuildScreen(Screen& screen) {
    Element& canvas = screen.CreateCanvas("Canvas");
    for (int row = 0; row < 100; ++row) {
        Element& parent = canvas.CreateChild("Row");
        parent.AddComponent<Graphic>();
        for (int i = 0; i < 9; ++i) {
            Element& cell = parent.CreateChild("Cell");
            cell.Rect().SetSizeDelta({40, 40});
            cell.Rect().SetAnchoredPosition({i * 45.0f, 0});
            cell.AddComponent<Graphic>();
            Mover& mover = cell.AddComponent<Mover>();
            // Two moving cells in each of 100 rows make the 200 tweens; the other seven have an
            // idle Mover.
            if (i < 2) {
                mover.StartRoutine(MoveHelper::DoLocalMove(cell.Rect(), {500, 500}, 1e9f, nullptr));
            }
        }
    }
}

void BM_FrameOf1000ElementsWith200Tweens(benchmark::State& state) {
    HeadlessRunner runner;
    runner.Register("Bench", BuildScreen);
    runner.Load("Bench");
    for (auto _ : state) {
        runner.Frame();
    }
    // Read after the loop, so a count of 200 routines shows that no tween ended while measured.
    state.counters["elements"] = static_cast<double>(runner.GetEngine().ElementCount());
    state.counters["routines"] = static_cast<double>(runner.GetEngine().Routines().RunningCount());
}
BENCHMARK(BM_FrameOf1000ElementsWith200Tweens)->Unit(benchmark::kMicrosecond);

void BM_FrameAndDrawListOf1000Elements(benchmark::State& state) {
    HeadlessRunner runner;
    runner.Register("Bench", BuildScreen);
    runner.Load("Bench");
    std::size_t items = 0;
    for (auto _ : state) {
        runner.Frame();
        items = runner.GetEngine().BuildDrawList().Items().size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["drawn"] = static_cast<double>(items);
}
BENCHMARK(BM_FrameAndDrawListOf1000Elements)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sevenfold
