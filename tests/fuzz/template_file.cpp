// A template file of arbitrary text: reading never crashes, every problem names the file, and
// what was built copies as a template (references remapped) and goes again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/template_components.hpp"
#include "fuzz_support.hpp"
#include "platform/json/json_text.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/scene/template_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An engine of its own: the input's templates replace nothing the other targets read.
    static platform::Engine engine(testing_support::quietConfig());
    static const platform::ComponentTypes types = Tarvok::Content::TemplateComponentTypes();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::JsonParseResult parsed = platform::parseJson(text);
    if (!parsed.ok) return 0;
    platform::TemplateReader reader(engine, types);
    reader.add("fuzz.json", std::move(parsed.value));
    reader.build();
    for (const std::string& p : reader.problems())
        if (p.rfind("fuzz.json: ", 0) != 0) fuzzing::broken("a problem without its file", p);
    for (const std::string& name : engine.templates().names())
        if (platform::Object* t = engine.templates().find(name))
            engine.scene().destroyImmediate(engine.scene().instantiateStored(*t));
    engine.templates().clear();
    engine.runFrame(1.0f / 60.0f);  // releases what was destroyed
    engine.log().clear();
    return 0;
}
