// Cost of the render model's per-frame work: world bounds of many renderers (collider fitting
// walks them) and the camera brain picking and placing the main camera.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/virtual_camera.hpp"
#include "platform/scene/scene.hpp"

using namespace platform;

namespace {

// Times two pieces of per-frame render work on scenes built before the clock starts. Both
// benchmarks take a silent engine from quiet, then shift one object by 0.1 along z in each pass so
// that the work meets changed transforms. Their counters turn total time into seconds per unit of
// work.
EngineConfig quiet() {
    EngineConfig c;
    c.echoLog = false;
    return c;
}

void BM_RendererBounds(benchmark::State& state) {
    Engine engine(quiet());
    Scene& scene = engine.scene();
    Object& root = scene.createObject("Level");
    int n = static_cast<int>(state.range(0));
    // Spreads position, yaw and mesh kind so that the boxes differ: box 10 sits at x 3, z 10, is
    // turned 130 degrees and has kind 4.
    for (int i = 0; i < n; ++i) {
        Object& o = scene.createObject("Box", &root);
        o.node().setLocalPosition({static_cast<float>(i % 7), 0.0f, static_cast<float>(i)});
        o.node().setLocalEulerAngles({0.0f, static_cast<float>(i * 13), 0.0f});
        o.addComponent<MeshRenderer>().mesh.kind = static_cast<MeshKind>(i % 6);
    }
    float z = 0.0f;
    for (auto _ : state) {
        // Moving the root makes every world matrix stale, as a running level does.
        root.node().setLocalPosition({0.0f, 0.0f, z += 0.1f});
        // Starts anew in each pass; kept across passes, it would stretch along z as the root moves
        // on.
        Bounds all;
        // The search for renderers is inside the loop, so the figure covers finding them as well
        // as their bounds.
        for (MeshRenderer* r : scene.findObjectsOfType<MeshRenderer>())
            all.encapsulate(r->bounds());
        benchmark::DoNotOptimize(all);
    }
    state.counters["renderers"] = static_cast<double>(n);
    // A rate divides the count by the time and kInvert flips it. With 500 renderers, 1000 passes
    // in 2 s give 4 microseconds each.
    state.counters["seconds_per_renderer"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RendererBounds)->Arg(500);

void BM_CameraBrain(benchmark::State& state) {
    Engine engine(quiet());
    Scene& scene = engine.scene();
    Object& cam = scene.createObject("Main Camera");
    cam.addComponent<Camera>();
    auto& brain = cam.addComponent<CameraBrain>();
    Object& player = scene.createObject("Player");
    for (int i = 0; i < 4; ++i) {
        auto& v = scene.createObject("View" + std::to_string(i)).addComponent<VirtualCamera>();
        // Priorities 0 to 3 are distinct, so the brain's choice never rests on a tie.
        v.priority = i;
        v.follow = &player;
        v.lookAt = &player;
        v.followOffset = {0.0f, 6.0f, -8.0f};
    }
    float z = 0.0f;
    for (auto _ : state) {
        // Both follow and lookAt point at the player, so moving it gives the brain a new placement
        // to work out.
        player.node().setPosition({0.0f, 0.0f, z += 0.1f});
        // Called directly rather than through runFrame, which keeps the rest of a frame out of the
        // measurement.
        brain.apply();
    }
    state.counters["seconds_per_apply"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CameraBrain);

}  // namespace
