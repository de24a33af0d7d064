// Loading a level: parsing the file and building its objects under the level parent.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "core/level_editor/level_editor.hpp"
#include "core/level_editor/level_file.hpp"
#include "platform/engine/engine.hpp"
#include "platform/json/record.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"

using namespace Tarvok::Tools::LevelEditor;

namespace {

// Generates a synthetic level as JSON text and times the stages of loading it: reading alone,
// building alone, and both together. BenchGate is the component whose parameters travel inside
// that text, and levelText writes entries naming it. LevelBench sets up the engine, the template
// of that name, the parent object and the loader before timing starts. In the full path the text
// goes through ParseLevel, the resulting level is handed over with SetLevelData, and LoadData then
// builds it, so those calls must keep that order.
class BenchGate : public platform::ComponentOf<BenchGate>, public ILevelObject {
public:
    struct PrefabData {
        int32_t Type = 0;
        float value = 0.0f;
        float valueClamp = 0.0f;
        int32_t HP = 0;
        bool CanMove = false;
        void visitFields(platform::FieldVisitor& v) {
            v.field("Type", Type);
            v.field("value", value);
            v.field("valueClamp", valueClamp);
            v.field("HP", HP);
            v.field("CanMove", CanMove);
        }
    } Data;
    std::string SaveParameters() override { return platform::saveRecord(Data); }
    // Returns an empty string on success and the reader's message on failure, so callers must
    // treat non-empty text as an error.
    std::string LoadParameters(const std::string& json) override {
        auto r = platform::loadRecord(Data, json);
        return r.ok ? std::string() : r.message;
    }
};

// ParametersJSON is JSON held in a JSON string, hence the backslashes before its quotes; doubled
// braces are fmt's escape for literal ones. The three placeholders vary value, x and z: object 7
// gets value -3, x 0 and z 28. Value cycles from -10 to 9, x through -2, 0 and 2.
std::string levelText(int objects) {
    std::string items;
    for (int i = 0; i < objects; ++i) {
        if (i) items += ",\n";
        items += fmt::format(
            R"({{"Object": "BenchGate", "ActiveSelf": true,
  "ParametersJSON": "{{\"Type\": 0, \"value\": {}, \"valueClamp\": 40, \"HP\": 3}}",
  "RootTransfrom": {{"LocalPosition": {{"x": {}, "y": 0, "z": {}}},
                    "LocalRotation": {{"x": 0, "y": 0, "z": 0, "w": 1}},
                    "LocalScale": {{"x": 1, "y": 1, "z": 1}}}},
  "ChildTransfrom": {{"LocalPosition": {{"x": 0, "y": 1, "z": 0}}}}}})",
            i % 20 - 10, (i % 3) * 2 - 2, i * 4);
    }
    return "{\"levelObjects\": [\n" + items + "\n]}";
}

}  // namespace

// The bench level's templates: 4 objects each, one renderer each, parameters on the root.
struct LevelBench {
    platform::Engine e{quietConfig()};
    platform::Object* parent = nullptr;
    LevelEditor* loader = nullptr;

    // Static because the initializer of e calls it before the constructor body runs.
    static platform::EngineConfig quietConfig() {
        platform::EngineConfig c;
        c.echoLog = false;
        return c;
    }
    LevelBench() {
        // This name must stay equal to the "Object" text that levelText writes.
        platform::Object& tpl = e.templates().create("BenchGate");
        tpl.addComponent<BenchGate>();
        for (const char* part : {"Model", "Label", "Plank"}) {
            auto& o = e.scene().createStoredObject(part, &tpl);
            o.addComponent<platform::MeshRenderer>();
        }
        parent = &e.scene().createObject("Level");
        loader = &e.scene().createObject("Loader").addComponent<LevelEditor>();
        // The benchmarks count children on this same object, so the loader has to build under it.
        loader->levelParent = platform::Ref<platform::Object>(*parent);
    }
};

// Parse a level file of N objects and build it.
static void BM_LevelLoad(benchmark::State& state) {
    LevelBench b;
    const std::string text = levelText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto result = ParseLevel(text, b.e);
        b.loader->SetLevelData(result.level);
        b.loader->LoadData();
        benchmark::DoNotOptimize(b.parent->childCount());
        // The frame is inside the timed loop, so its cost is part of the reported time.
        b.e.runFrame(1.0f / 60.0f);
    }
    state.counters["objects"] = static_cast<double>(b.parent->childCount());
}
BENCHMARK(BM_LevelLoad)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The file reading alone: text to checked level records.
static void BM_LevelRead(benchmark::State& state) {
    LevelBench b;
    const std::string text = levelText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto result = ParseLevel(text, b.e);
        benchmark::DoNotOptimize(result.level->levelObjects.size());
        // Nothing is built here, but a frame still runs so that this loop carries one per pass
        // like the other two.
        b.e.runFrame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_LevelRead)->Arg(200)->Unit(benchmark::kMillisecond);

// The scene's part alone: a level already read, built again (a restart).
static void BM_LevelBuild(benchmark::State& state) {
    LevelBench b;
    // Parsing happens once, outside the loop; each pass then calls LoadData again on the same
    // level data.
    auto result = ParseLevel(levelText(static_cast<int>(state.range(0))), b.e);
    b.loader->SetLevelData(result.level);
    for (auto _ : state) {
        b.loader->LoadData();
        benchmark::DoNotOptimize(b.parent->childCount());
        b.e.runFrame(1.0f / 60.0f);
    }
    state.counters["objects"] = static_cast<double>(b.parent->childCount());
}
BENCHMARK(BM_LevelBuild)->Arg(200)->Unit(benchmark::kMillisecond);
