#include <benchmark/benchmark.h>

#include <memory>

#include "platform/HeadlessRunner.hpp"
#include "tests/common/ScrollListKit.hpp"

namespace sevenfold {
namespace {

// One frame of engine time (the frame itself and the draw list the renderer asks for) of a
// screen whose scroll view holds 200 rows, five of them in view, while it glides.
void BM_FrameOfAScrollViewOf200Rows(benchmark::State& state) {
    HeadlessRunner runner;
    std::unique_ptr<testing::ScrollList> list;
    runner.Register("Bench", [&](Screen& screen) {
        list = std::make_unique<testing::ScrollList>(screen, 200);
    });
    runner.Load("Bench");
    runner.Frame();
    std::size_t drawn = 0;
    float offset = 0;
    for (auto _ : state) {
        // Moving every frame, as under a finger, so nothing can be skipped as unchanged.
        offset = offset > 10000 ? 0 : offset + 7;
        list->view->ScrollTo(offset);
        runner.Frame();
        drawn = runner.GetEngine().BuildDrawList().Items().size();
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["elements"] = static_cast<double>(runner.GetEngine().ElementCount());
    state.counters["drawn"] = static_cast<double>(drawn);
}
BENCHMARK(BM_FrameOfAScrollViewOf200Rows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sevenfold
