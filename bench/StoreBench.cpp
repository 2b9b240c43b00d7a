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

// What one move writes, as one batch: the saved game, the progress record with a coin more
// and the best score, in one transaction.
void BM_SqliteStoreMoveBatch(benchmark::State& state) {
    const test::TempDir dir;
    SqliteStore store(dir / "store.sqlite3");
    const std::string game =
        R"({"field":[1,1,0,3,3,2,0,4,3,0,2,5,0,0,6,0,5,5,0,6,7,7,0,1,1],"nextBricks":[5,1],)"
        R"("score":120,"topScore":340,"isGameOver":false})";
    int round = 0;
    for (auto _ : state) {
        KeyValueStore::Batch move(store);
        ++round;
        store.SetString("Classic", game + std::to_string(round));
        store.SetString("UserProgress", R"({"coins":)" + std::to_string(round) + "}");
        store.SetInt("BestScore", round);
    }
}
BENCHMARK(BM_SqliteStoreMoveBatch);

}  // namespace
}  // namespace sevenfold
