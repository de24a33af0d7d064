// Reading the shipped template files into a fresh engine's library, as every start of the
// game does. Counters: read_ms (the files' text), parse_ms (text to JSON values), build_ms
// (the stored objects, their components and fields), kb (the files' size).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "content/template_components.hpp"
#include "core/main/core.hpp"
#include "platform/engine/engine.hpp"
#include "platform/io/whole_file.hpp"
#include "platform/json/json_text.hpp"
#include "platform/scene/template_reader.hpp"

namespace {

namespace fs = std::filesystem;

// Elapsed seconds as a double, taken from the steady clock so that a change to the system time
// cannot bend a measurement.
double Since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

static void BM_TemplateLoad(benchmark::State& state) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(TARVOK_SOURCE_DIR "/assets/templates"))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no specified order; sorting gives the reader the same sequence of
    // files on every run.
    std::sort(files.begin(), files.end());
    const platform::ComponentTypes types = Tarvok::Content::TemplateComponentTypes();
    platform::EngineConfig config;
    config.echoLog = false;
    // Seconds summed over all iterations and divided by their number only at the end.
    double read = 0.0, parse = 0.0, build = 0.0;
    size_t bytes = 0;
    for (auto _ : state) {
        // A fresh engine for each pass, built with the timer stopped so its construction stays out
        // of the benchmark's own time.
        state.PauseTiming();
        auto engine = std::make_unique<platform::Engine>(config);
        state.ResumeTiming();
        platform::TemplateReader reader(*engine, types);
        // Starts over each pass, so the size reported is that of one pass rather than a total.
        bytes = 0;
        for (const fs::path& f : files) {
            auto t0 = std::chrono::steady_clock::now();
            // A file that cannot be read counts as empty text and still goes through the parser.
            std::string text = platform::readWholeFile(f).value_or(std::string());
            read += Since(t0);
            bytes += text.size();
            t0 = std::chrono::steady_clock::now();
            platform::JsonParseResult parsed = platform::parseJson(text);
            parse += Since(t0);
            // Handing over the parsed value falls outside all three sums, though the benchmark's
            // own time includes it.
            reader.add(f.string(), std::move(parsed.value));
        }
        const auto t0 = std::chrono::steady_clock::now();
        reader.build();
        build += Since(t0);
        benchmark::DoNotOptimize(reader.problems().size());
        state.PauseTiming();
        engine.reset();
        Tarvok::Main::CORE::Clear();
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    // Total seconds to milliseconds per pass: 0.5 s over 100 iterations gives 5.
    state.counters["read_ms"] = read * 1e3 / n;
    state.counters["parse_ms"] = parse * 1e3 / n;
    state.counters["build_ms"] = build * 1e3 / n;
    state.counters["kb"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_TemplateLoad)->Unit(benchmark::kMillisecond);
