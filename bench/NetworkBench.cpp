#include <benchmark/benchmark.h>

#include "app/backends/SystemReachability.hpp"

namespace sevenfold {
namespace {

// A fresh answer: both of the machine's routing tables read and scanned.
void BM_ReachabilityFreshAnswer(benchmark::State& state) {
    for (auto _ : state) {
        const SystemReachability system;
        benchmark::DoNotOptimize(system.Current());
    }
}
BENCHMARK(BM_ReachabilityFreshAnswer);

// Asked again within a second, as a screen asking every frame would.
void BM_ReachabilityKeptAnswer(benchmark::State& state) {
    const SystemReachability system;
    system.Current();
    for (auto _ : state) {
        benchmark::DoNotOptimize(system.Current());
    }
}
BENCHMARK(BM_ReachabilityKeptAnswer);

}  // namespace
}  // namespace sevenfold
