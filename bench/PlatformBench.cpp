/*
 * Times one raise of an event with ten subscribers, whose shared sum is kept observable so the
 * additions cannot be optimised away.
 */
#include <benchmark/benchmark.h>

#include "platform/Event.hpp"

namespace sevenfold {
namespace {

void BM_EventRaiseTenSubscribers(benchmark::State& state) {
    Event<int> event;
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        event.Subscribe([&sum](int n) { sum += n; });
    }
    for (auto _ : state) {
        event.Raise(1);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventRaiseTenSubscribers);

}  // namespace
}  // namespace sevenfold
