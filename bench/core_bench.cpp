// Engine core: copying templates and dispatching component frames.
#include <benchmark/benchmark.h>

#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"

using namespace platform;

namespace {

class Payload : public ComponentOf<Payload> {
public:
    Ref<Object> sibling;
    float value = 1.0f;
    void visitFields(FieldVisitor& v) override {
        v.field("sibling", sibling);
        v.field("value", value);
    }
};

// With nothing in the body, the measured time is the engine's own cost per component.
class Empty : public ComponentOf<Empty> {
public:
    void update() override {}
};

EngineConfig quiet() {
    EngineConfig c;
    c.echoLog = false;
    return c;
}

}  // namespace

// 1,000 copies of a 10-object template created and destroyed in one frame.
// Counters are seconds per object / per component (printed with SI prefixes: 400n = 400 ns).
static void BM_TemplateCopy(benchmark::State& state) {
    Engine e(quiet());
    Object& root = e.templates().create("Tpl");
    Object* prev = &root;
    root.addComponent<Payload>();
    // Parts 1, 3, 6 and 9 hang from the root and the others from the part before, giving chains
    // 1-2, 3-4-5, 6-7-8 and 9. Each sibling is the part made just before, so part 3 refers to part
    // 2 across branches; the root's stays unset.
    for (int i = 1; i < 10; ++i) {
        Object& o = e.scene().createStoredObject("part" + std::to_string(i), i % 3 ? prev : &root);
        o.addComponent<Payload>().sibling = Ref<Object>(prev);
        prev = &o;
    }
    constexpr int kCopies = 1000;
    std::vector<Object*> copies;
    copies.reserve(kCopies);
    for (auto _ : state) {
        for (int i = 0; i < kCopies; ++i)
            copies.push_back(&e.scene().instantiate(root));
        for (Object* c : copies)
            e.scene().destroy(*c);
        // Keeps the reserved capacity, so the vector does not grow inside the timed loop.
        copies.clear();
        e.runFrame(1.0f / 60.0f);
    }
    // The rate is objects per second and kInvert turns it into seconds per object: one iteration
    // of 4 ms over 1,000 * 10 objects shows 400n.
    const double objects = static_cast<double>(state.iterations()) * kCopies * 10;
    state.counters["per_object"] =
        benchmark::Counter(objects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TemplateCopy)->Unit(benchmark::kMillisecond);

// One frame of 10,000 components with an empty update.
static void BM_ComponentFrame(benchmark::State& state) {
    Engine e(quiet());
    constexpr int kComponents = 10000;
    for (int i = 0; i < kComponents / 10; ++i) {
        Object& o = e.scene().createObject("o");
        for (int k = 0; k < 10; ++k)
            o.addComponent<Empty>();
    }
    // Run once outside the timed loop, so work done only on the components' first frame stays out
    // of the figure.
    e.runFrame(1.0f / 60.0f);
    for (auto _ : state)
        e.runFrame(1.0f / 60.0f);
    // Inverted as above: a 50 us frame over 10,000 components shows 5n.
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentFrame)->Unit(benchmark::kMicrosecond);
