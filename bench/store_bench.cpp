// The cost of one progress write and one read on the real store file.

#include <filesystem>

#include <benchmark/benchmark.h>

#include "platform/store/SqliteStore.h"

namespace {

// Both benchmarks open this same file, and nothing here deletes it, so a run can find the data an
// earlier one left. Creating a folder that already exists is no error.
std::filesystem::path benchFile() {
    auto dir = std::filesystem::temp_directory_path() / "pinflow-store-bench";
    std::filesystem::create_directories(dir);
    return dir / "progress.db";
}

void StoreWriteInt(benchmark::State& state) {
    platform::SqliteStore store(benchFile());
    int value = 0;
    for (auto _ : state) store.setInt("STORECOINS", ++value);
}
BENCHMARK(StoreWriteInt)->Unit(benchmark::kMicrosecond);

void StoreReadInt(benchmark::State& state) {
    platform::SqliteStore store(benchFile());
    // Stored first so that the timed reads find the key.
    store.setInt("STORECOINS", 5);
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("STORECOINS", 0));
}
BENCHMARK(StoreReadInt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
