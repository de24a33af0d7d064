// Reading JSON objects with many keys (a remote configuration, a record full of stray keys):
// the time per key stays flat as the object grows (keys_per_s).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/json/json_doc.hpp"
#include "platform/json/json_text.hpp"

namespace {

std::string objectText(int keys) {
    std::string text = "{";
    for (int i = 0; i < keys; ++i)
        text += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":" + std::to_string(i);
    return text + "}";
}

/// Keys read per second: the same for an object of a thousand keys and of a hundred thousand.
void perKey(benchmark::State& state) {
    state.counters["keys_per_s"] = benchmark::Counter(
        static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

// The full parser (the remote configuration, and any text the quick reader leaves to it).
static void BM_JsonObjectKeys(benchmark::State& state) {
    const std::string text = objectText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        platform::JsonParseResult r = platform::parseJson(text);
        benchmark::DoNotOptimize(r.value.size());
    }
    perKey(state);
}
BENCHMARK(BM_JsonObjectKeys)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The quick reader, then the tree a caller asks of it.
static void BM_JsonDocObjectToTree(benchmark::State& state) {
    const std::string text = objectText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        platform::JsonDoc doc;
        if (!doc.parse(text)) state.SkipWithError("the quick reader refused the text");
        platform::Json tree = platform::toJsonTree(doc.root());
        benchmark::DoNotOptimize(tree.size());
    }
    perKey(state);
}
BENCHMARK(BM_JsonDocObjectToTree)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
