#include <benchmark/benchmark.h>

#include <string>

#include "app/backends/SqliteStore.hpp"
#include "tests/common/TempDir.hpp"

namespace sevenfold {
namespace {

// One acknowledged write: an upsert in its own transaction, WAL, synchronous=NORMAL. The
// value changes every time, as a game's writes do.
void BM_SqliteStoreSetInt(benchmark::State& state) {
    const test::TempDir dir;
    SqliteStore store(dir / "store.sqlite3");
    int value = 0;
    for (auto _ : state) {
        store.SetInt("BestScore", ++value);
    }
}
BENCHMARK(BM_SqliteStoreSetInt);

// A progress record of typical size rewritten under one key.
void BM_SqliteStoreSetString(benchmark::State& state) {
    const test::TempDir dir;
    SqliteStore store(dir / "store.sqlite3");
    const std::string record =
        R"({"coins":125,"purchasedItems":["Classic","ClassicHammer","ClassicHammer","Ocean"],)"
        R"("purchaseInProgress":[{"item":"Sunset","value":1}],"currentGameId":"Classic"})";
    int round = 0;
    for (auto _ : state) {
        store.SetString("UserProgress", record + std::to_string(++round));
    }
}
BENCHMARK(BM_SqliteStoreSetString);

}  // namespace
}  // namespace sevenfold
