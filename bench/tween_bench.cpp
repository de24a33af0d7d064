// Tween throughput: advancing many running tweens, and creating and killing them.
//
// Allocations are counted by replacing the global operator new in this executable; the
// counter reads the allocations made inside the timed loop per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"
#include "platform/tween/tween_system.hpp"

namespace {
size_t g_allocations = 0;
}  // namespace

// The replacements pair malloc with free by design.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

namespace {

using namespace platform;

std::vector<Object*> makeObjects(Engine& e, int n) {
    std::vector<Object*> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.push_back(&e.scene().createObject("o"));
    return out;
}

/// A mix of the tweens the game runs: hops (every bullet), local moves, scales, world
/// moves, punches and turns, all endless so that every frame advances all of them.
void startMix(TweenSystem& t, Object& o, int i) {
    switch (i % 6) {
        case 5:
            t.jumpLocal(o, {0, 0.12f, 1}, 0.5f, 1, 0.3f).loops(-1);
            break;
        case 0:
            t.moveLocal(o, {0, 1, 0}, 1.0f).loops(-1, LoopType::Yoyo).ease(Ease::InOutQuad);
            break;
        case 1:
            t.scale(o, Vec3(1.5f), 0.5f).loops(-1, LoopType::Yoyo);
            break;
        case 2:
            t.move(o, {1, 0, 2}, 2.0f).loops(-1, LoopType::Restart).ease(Ease::OutBack);
            break;
        case 3:
            t.punchScale(o, Vec3(0.1f), 0.3f).loops(-1);
            break;
        default:
            t.rotateBy(o, {0, 360, 0}, 1.0f).loops(-1).ease(Ease::Linear);
            break;
    }
}

void runUpdate(benchmark::State& state, int kind) {
    const auto n = static_cast<int>(state.range(0));
    Engine engine(EngineConfig{.echoLog = false});
    std::vector<Object*> objects = makeObjects(engine, n);
    TweenSystem& tweens = engine.tweens();
    for (int i = 0; i < n; ++i)
        startMix(tweens, *objects[i], kind < 0 ? i : kind);
    tweens.advance(1.0f / 60.0f);  // warm: every tween started

    size_t before = g_allocations;
    for (auto _ : state)
        tweens.advance(1.0f / 60.0f);
    size_t allocations = g_allocations - before;

    if (tweens.runningCount() != static_cast<size_t>(n)) state.SkipWithError("tweens ended");
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["per_tween"] = benchmark::Counter(
        n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * n);
}
void BM_TweenUpdate(benchmark::State& state) {
    runUpdate(state, -1);
}
BENCHMARK(BM_TweenUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// One kind at a time (the second argument is the case of startMix), to see what costs.
void BM_TweenUpdateOneKind(benchmark::State& state) {
    runUpdate(state, static_cast<int>(state.range(1)));
}
BENCHMARK(BM_TweenUpdateOneKind)
    ->ArgsProduct({{10000}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMicrosecond);

void BM_TweenCreateKill(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    Engine engine(EngineConfig{.echoLog = false});
    std::vector<Object*> objects = makeObjects(engine, n);
    TweenSystem& tweens = engine.tweens();
    std::vector<TweenHandle> handles(n);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            handles[i] = tweens.moveLocal(*objects[i], {0, 1, 0}, 1.0f);
        // Half by handle, half by target, then one frame to reclaim the storage.
        for (int i = 0; i < n; i += 2)
            tweens.kill(handles[i]);
        for (int i = 1; i < n; i += 2)
            tweens.killTarget(*objects[i]);
        tweens.advance(0.0f);
    }
    if (tweens.runningCount() != 0) state.SkipWithError("tweens left running");
    state.counters["per_tween"] = benchmark::Counter(
        n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(n);
}
BENCHMARK(BM_TweenCreateKill)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace
