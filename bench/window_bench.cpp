// The window's renderer: one frame of a level-sized scene (300 objects of every primitive,
// materials with the animated properties, bars, labels, a HUD) at 540x960, with the game's
// effects in flight: a sky gradient, bursts of sparks and confetti, floating numbers and
// labels that sink into the ground and fade with distance. Runs on whatever
// GL the machine has (Mesa's software rasterizer here): under X when DISPLAY is set, else
// SDL's offscreen driver. TARVOK_BENCH_SHOT=FILE also writes the frame as a PNG.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/skinned_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_text.hpp"
#include "platform/window/window.hpp"

using namespace platform;

namespace {

EngineConfig quiet() {
    EngineConfig c;
    c.echoLog = false;
    return c;
}

Object& shape(Engine& e, const std::string& name, MeshKind kind, Vec3 at, Vec3 scale, Color color) {
    Object& o = e.scene().createObject(name);
    o.node().setLocal(at, identityRotation(), scale);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh.kind = kind;
    r.material().color = color;
    return o;
}

/// A running track seen from behind the runner, with `objects` renderers in all, one row of
/// things every `spacing` units along it.
void buildLevel(Engine& e, int objects, float spacing) {
    Object& cam = e.scene().createObject("Camera");
    cam.node().setPositionAndRotation({0, 9, -9}, fromEuler({35, 0, 0}));
    cam.addComponent<Camera>().skyTop = {0.32f, 0.58f, 0.94f, 1};
    int made = 0;
    shape(e, "Ground", MeshKind::Cube, {0, -0.55f, 100}, {7, 1, 240}, {0.36f, 0.40f, 0.48f, 1});
    shape(e, "Water", MeshKind::Plane, {0, -1.5f, 100}, {30, 1, 30}, {0.30f, 0.62f, 0.86f, 1});
    made += 2;
    const MeshKind kinds[] = {MeshKind::Cube, MeshKind::Sphere, MeshKind::Capsule,
                              MeshKind::Cylinder};
    const Color palette[] = {{0.95f, 0.35f, 0.30f, 1},
                             {0.30f, 0.80f, 0.40f, 1},
                             {0.98f, 0.80f, 0.20f, 1},
                             {0.55f, 0.45f, 0.95f, 1},
                             {0.95f, 0.60f, 0.20f, 1}};
    for (int i = 0; made < objects; ++i) {
        const float z = 2.0f + i * spacing;
        const float x = -2.5f + (i % 6);
        const int k = i % 4;
        if (i % 25 == 0) {
            // A gate: a frame tinted by its value and a hologram that glows with it.
            const bool good = (i / 25) % 2 == 0;
            Object& frame = shape(e, "Gate", MeshKind::Cube, {good ? -1.6f : 1.6f, 1.2f, z},
                                  {3, 2.4f, 0.2f}, {1, 1, 1, 0.45f});
            auto& m = frame.getComponent<MeshRenderer>()->material();
            m.setColor("_BASE_COLOR", good ? Color{0, 168 / 255.f, 10 / 255.f, 0.45f}
                                           : Color{168 / 255.f, 10 / 255.f, 0, 0.45f});
            m.setFloat("_Value", good ? 5.0f : -3.0f);
            Object& label = e.scene().createObject("Value");
            label.node().setLocalPosition({good ? -1.6f : 1.6f, 1.4f, z - 0.2f});
            auto& t = label.addComponent<TextLabel>();
            t.text = good ? "+5" : "-3";
            t.size = 0.9f;
            t.groundHeight = 0.0f;
            t.fadeDistance = 70.0f;
            made += 1;
            continue;
        }
        Object& o = shape(e, "Thing", kinds[k], {x, 0.5f, z}, Vec3(0.6f), palette[i % 5]);
        auto& m = o.getComponent<MeshRenderer>()->material();
        if (i % 7 == 0) m.setFloat("_Filling", -0.1f + 0.05f * (i % 5));
        if (i % 11 == 0) m.setColor("_BottomColor", {1, 1, 1, 1});
        if (i % 13 == 0) m.setFloat("_SpeedMultiplier", 1.5f);
        if (i % 17 == 0) m.color.a = 0.6f;
        ++made;
        if (i % 40 == 3 && made < objects) {
            Object& bar = e.scene().createObject("Bar");
            bar.node().setLocal({x, 1.6f, z}, identityRotation(), {1.2f, 0.15f, 0.15f});
            auto& s = bar.addComponent<SkinnedRenderer>();
            s.addBlendShape("Fill", 30.0f + (i % 70));
            s.material().color = {0.35f, 0.9f, 0.4f, 1};
            ++made;
        }
    }
    // Effects as the game plays them near the runner: a confetti burst and a floating number,
    // started a few frames before the drawn one.
    Object& fx = e.scene().createObject("Effects");
    auto& feel = fx.addComponent<FeedbackPlayer>();
    for (int i = 0; i < 4; ++i) {
        FeedbackStep burst;
        burst.kind = FeedbackKind::Particles;
        burst.count = 12;
        burst.size = 0.2f;
        burst.color = palette[i];
        burst.amount = {4.5f, 2.0f, 2.0f};
        burst.rise = 6.5f;
        burst.duration = 1.6f;
        feel.steps.push_back(burst);
    }
    FeedbackStep number;
    number.kind = FeedbackKind::FloatingText;
    number.text = "+12";
    number.size = 1.3f;
    number.rise = 2.2f;
    number.duration = 0.9f;
    feel.steps.push_back(number);
    // The busiest moment of a run: the win's confetti and a floating number at once.
    feel.playAt({0.0f, 1.0f, 8.0f});

    // A small HUD: a level title and a money box.
    Object& canvas = e.scene().createObject("HUD");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectNode>();
    Object& title = e.scene().createObject("Title", &canvas);
    auto& r = title.addComponent<RectNode>();
    r.anchorMin = r.anchorMax = {0.5f, 1};
    r.pivot = {0.5f, 1};
    r.anchoredPosition = {0, -70};
    r.sizeDelta = {620, 110};
    auto& text = title.addComponent<UIText>();
    text.text = "Level 7";
    text.fontSize = 72;
    Object& money = e.scene().createObject("Money", &canvas);
    auto& mr = money.addComponent<RectNode>();
    mr.anchorMin = mr.anchorMax = mr.pivot = {1, 1};
    mr.anchoredPosition = {-40, -60};
    mr.sizeDelta = {330, 100};
    money.addComponent<UIImage>().color = {0.1f, 0.12f, 0.18f, 0.75f};
}

struct Fixture {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;
    std::string error;

    Fixture(int objects, float spacing) {
        engine = std::make_unique<Engine>(quiet());
        window = Window::open({}, error);
        if (!window) return;
        window->attach(*engine);
        buildLevel(*engine, objects, spacing);
        for (int i = 0; i < 12; ++i)
            engine->runFrame(1.0f / 60.0f);
    }
    ~Fixture() {
        if (window) window->detach();
        window.reset();
        engine.reset();
    }
};

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

// One frame drawn and finished by the GL (glFinish): scene, labels and UI. Arguments: the
// renderers in the level, and the spacing of its rows in tenths of a unit (8: a level as it
// is played, most of it beyond the view; 1: all of it in view at once).
// Counters: median_ms (median frame time), renderers looked at, items drawn, culled.
static void BM_WindowDrawLevel(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)) / 10.0f);
    if (!f.window) {
        state.SkipWithError(("no window: " + f.error).c_str());
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        f.window->draw();
        glFinish();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    const DrawStats& s = f.window->renderer().lastStats();
    state.counters["median_ms"] = median(times) * 1e3;
    state.counters["renderers"] = s.renderers;
    state.counters["items"] = s.items;
    state.counters["culled"] = s.culled;
    state.counters["pixels"] = f.window->pixels().x * f.window->pixels().y;
    state.SetLabel(f.window->videoDriver());
    if (const char* shot = std::getenv("TARVOK_BENCH_SHOT")) {
        f.window->captureNextFrame();
        f.window->draw();
        f.window->writeCapturedPng(shot);
    }
}
BENCHMARK(BM_WindowDrawLevel)
    ->Args({300, 8})
    ->Args({300, 1})
    ->Args({2, 8})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
