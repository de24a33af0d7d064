// The window's renderer: one frame of a level-sized scene (300 objects of every primitive,
// materials with the animated properties, bars, labels, a HUD) at 540x960, with the game's
// effects in flight: a sky gradient, bursts of sparks and confetti, floating numbers and
// labels that sink into the ground and fade with distance. Runs on whatever
// GL the machine has (Mesa's software rasterizer here): under X when DISPLAY is set, else
// SDL's offscreen driver. TARVOK_BENCH_SHOT=FILE also writes the frame as a PNG.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <stb/stb_image_write.h>
#include <sys/resource.h>

#include <glm/gtc/matrix_transform.hpp>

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

/// CPU time of the whole process, every thread (the rasterizer's too), in seconds.
double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6;
    };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

// One frame drawn and finished by the GL (glFinish): scene, labels and UI. Arguments: the
// renderers in the level, and the spacing of its rows in tenths of a unit (8: a level as it
// is played, most of it beyond the view; 1: all of it in view at once).
// Counters: median_ms (median frame time), submit_ms (its median part before glFinish: our
// code and the GL's work on the calling thread; a software rasterizer shades the pixels only
// after it), cpu_ms (CPU time per frame of every thread of the process, which a busy machine
// sways less than the wall clock), renderers looked at, items drawn, culled, and draw_calls (the GL
// draws of the frame: scene, sky, labels and UI).
static void BM_WindowDrawLevel(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)) / 10.0f);
    if (!f.window) {
        state.SkipWithError(("no window: " + f.error).c_str());
        return;
    }
    std::vector<double> times, handed;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        f.window->draw();
        const auto submitted = std::chrono::steady_clock::now();
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        handed.push_back(std::chrono::duration<double>(submitted - start).count());
    }
    const DrawStats& s = f.window->renderer().lastStats();
    state.counters["median_ms"] = median(times) * 1e3;
    state.counters["submit_ms"] = median(handed) * 1e3;
    state.counters["cpu_ms"] = (processCpuSeconds() - cpuBefore) /
                               static_cast<double>(std::max<size_t>(times.size(), 1)) * 1e3;
    state.counters["renderers"] = s.renderers;
    state.counters["items"] = s.items;
    state.counters["culled"] = s.culled;
    state.counters["draw_calls"] = f.window->lastDrawCalls();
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
    ->Args({10000, 1})
    ->Args({2, 8})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

namespace {

// The yardstick of the level frame: 500 lit cubes in one instanced draw, in a grid that fills
// the view, with the plainest shader that lights them. What the rasterizer itself costs for a
// screen of things, measured in the same run as the level.
const char* kPlainVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aOffset;
uniform mat4 uViewProjection;
out vec3 vNormal;
void main() {
    vNormal = aNormal;
    gl_Position = uViewProjection * vec4(aPosition * 0.6 + aOffset, 1.0);
}
)";
const char* kPlainFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
out vec4 fragColor;
void main() {
    float lambert = max(dot(normalize(vNormal), normalize(vec3(0.35, 1.0, -0.55))), 0.0);
    fragColor = vec4(vec3(0.9, 0.5, 0.3) * (0.45 + 0.6 * lambert), 1.0);
}
)";

GLuint plainProgram() {
    auto stage = [](GLenum type, const char* source) {
        GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint p = glCreateProgram();
    GLuint vs = stage(GL_VERTEX_SHADER, kPlainVertex);
    GLuint fs = stage(GL_FRAGMENT_SHADER, kPlainFragment);
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    return p;
}

}  // namespace

// Argument: the cubes (in rows of 20). Counters: median_ms, cpu_ms (as for the level).
static void BM_WindowInstancedCubes(benchmark::State& state) {
    std::string error;
    std::unique_ptr<Window> window = Window::open({}, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    // A unit cube: 6 faces of 4 vertices with their normals.
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            const auto base = static_cast<uint16_t>(vertices.size() / 6);
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (int corner = 0; corner < 4; ++corner) {
                float p[3], n[3] = {0, 0, 0};
                p[axis] = 0.5f * static_cast<float>(sign);
                p[u] = (corner == 1 || corner == 2) ? 0.5f : -0.5f;
                p[v] = (corner >= 2) ? 0.5f : -0.5f;
                n[axis] = static_cast<float>(sign);
                vertices.insert(vertices.end(), {p[0], p[1], p[2], n[0], n[1], n[2]});
            }
            const uint16_t a = base, b = base + 1, c = base + 2, d = base + 3;
            if (sign > 0)
                indices.insert(indices.end(), {a, b, c, a, c, d});
            else
                indices.insert(indices.end(), {a, c, b, a, d, c});
        }
    }
    const int cubes = static_cast<int>(state.range(0));
    std::vector<float> offsets;
    for (int i = 0; i < cubes; ++i)
        offsets.insert(offsets.end(), {-11.4f + 1.2f * static_cast<float>(i % 20), 0.0f,
                                       1.2f * static_cast<float>(i / 20)});
    GLuint program = plainProgram();
    GLuint vao = 0, buffers[3] = {};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(3, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(offsets.size() * sizeof(float)),
                 offsets.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glVertexAttribDivisor(2, 1);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2),
                 indices.data(), GL_STATIC_DRAW);
    const Vec2 px = window->pixels();
    const Mat4 view = glm::lookAt(Vec3(0, 14, -8), Vec3(0, 0, 13), Vec3(0, 1, 0));
    const Mat4 projection = glm::perspective(glm::radians(60.0f), px.x / px.y, 0.3f, 500.0f);
    const Mat4 viewProjection = projection * view;
    std::vector<double> times;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        glViewport(0, 0, static_cast<GLsizei>(px.x), static_cast<GLsizei>(px.y));
        glClearColor(0.36f, 0.40f, 0.48f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glUseProgram(program);
        glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE,
                           &viewProjection[0][0]);
        glBindVertexArray(vao);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indices.size()),
                                GL_UNSIGNED_SHORT, nullptr, cubes);
        glFinish();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    state.counters["median_ms"] = median(times) * 1e3;
    state.counters["cpu_ms"] = (processCpuSeconds() - cpuBefore) /
                               static_cast<double>(std::max<size_t>(times.size(), 1)) * 1e3;
    if (const char* shot = std::getenv("TARVOK_BENCH_CUBES_SHOT")) {
        const auto w = static_cast<int>(px.x), h = static_cast<int>(px.y);
        const std::vector<uint8_t> rgba = GlRenderer::readPixels(w, h);
        stbi_write_png(shot, w, h, 4, rgba.data(), w * 4);
    }
    glBindVertexArray(0);
    glDeleteBuffers(3, buffers);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
}
BENCHMARK(BM_WindowInstancedCubes)
    ->Arg(500)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
