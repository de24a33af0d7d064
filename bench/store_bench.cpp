// Cost of the settings store. The game writes a key whenever money, progress or a setting
// changes, on the main thread, so one write must stay far below a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/services/log.hpp"
#include "platform/store/settings_store.hpp"

using namespace platform;
namespace fs = std::filesystem;

namespace {

fs::path benchDir() {
    return fs::temp_directory_path() / ("tarvok-store-bench-" + std::to_string(getpid()));
}

// One committed upsert to a file store (WAL, synchronous=NORMAL), as the game does it.
void BM_SettingsWrite(benchmark::State& state) {
    Log log;
    log.setEcho(false);
    fs::remove_all(benchDir());
    {
        SettingsStore store(log);
        if (!store.openProfile(benchDir())) {
            state.SkipWithError("cannot open a store file");
            return;
        }
        int32_t money = 0;
        for (auto _ : state)
            benchmark::DoNotOptimize(store.setInt("Money", ++money));
        // Seconds per committed write (printed with an SI prefix, e.g. 16u).
        state.counters["write_s"] =
            benchmark::Counter(static_cast<double>(state.iterations()),
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    fs::remove_all(benchDir());
}
BENCHMARK(BM_SettingsWrite)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);

void BM_SettingsRead(benchmark::State& state) {
    Log log;
    log.setEcho(false);
    fs::remove_all(benchDir());
    {
        SettingsStore store(log);
        store.openProfile(benchDir());
        store.setFloat("Fire Rate", 1.5f);
        for (auto _ : state)
            benchmark::DoNotOptimize(store.getFloat("Fire Rate", 1.0f));
    }
    fs::remove_all(benchDir());
}
BENCHMARK(BM_SettingsRead);

}  // namespace
