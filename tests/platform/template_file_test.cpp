// Templates written to JSON and read back: the same objects, the same bytes, and bad files
// reported by file and key path while the rest still loads.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.hpp"
#include "platform/engine/engine_component_types.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/json/json_pretty.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/component_types.hpp"
#include "platform/scene/dump.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/scene/template_reader.hpp"
#include "platform/scene/template_writer.hpp"
#include "support/quiet_engine.hpp"

using namespace platform;

namespace {

// The writer and the reader in a test take the same table, so a component type has one name and
// one set of fields in both directions.
ComponentTypes EngineTypes() {
    ComponentTypes t;
    AddEngineComponentTypes(t);
    return t;
}

// "Crate", and "Shelf": a moved copy of the crate, two children of one name, a trigger on a
// named layer, and a feedback whose steps point at a child and at a renderer in the copy.
void BuildShelf(Engine& e) {
    // The crate is finished, lid included, before the shelf copies it below. A part added to the
    // crate after that point would not be in the copy.
    Object& crate = e.templates().create("Crate");
    crate.addComponent<MeshRenderer>().material().color = {0.2f, 0.4f, 0.6f, 1};
    e.scene().createStoredObject("Lid", &crate).node().setLocalPosition({0, 1, 0});

    Object& shelf = e.templates().create("Shelf");
    // The layer goes in by its index but stands in the file by its name. A number there is
    // refused, as the last case of the problem test shows.
    shelf.setLayer(e.physics().layerIndex("Track"));
    auto& box = shelf.addComponent<BoxCollider>();
    box.setTrigger(true);
    box.setSize({3, 1, 1});
    Object& copy = e.scene().instantiateStored(crate, &shelf);
    copy.node().setLocalPosition({1.5f, 0, 0});
    e.scene().createStoredObject("Slot", &shelf);
    // Two children of one name make the plain path "Slot" ambiguous. Switching this one off also
    // sends a false active flag through the file.
    Object& second = e.scene().createStoredObject("Slot", &shelf);
    second.setActive(false);
    auto& fx = shelf.addComponent<FeedbackPlayer>();
    FeedbackStep punch;
    punch.kind = FeedbackKind::PunchScale;
    // The reference goes to the second twin, so its path needs an index counted from zero and
    // comes out as "Slot[1]".
    punch.target = Ref<Object>(second);
    punch.amount = {0.1f, 0.1f, 0};
    FeedbackStep flash;
    flash.kind = FeedbackKind::FlashColor;
    // This points into the copy and not at the crate template, which has a renderer of the same
    // type. The path starts at the shelf, so it is written as "Crate#MeshRenderer".
    flash.renderer = Ref<Renderer>(*copy.getComponent<MeshRenderer>());
    flash.color = Color::white();
    fx.steps = {punch, flash};
}

// Writes both templates in a fixed order, since the result is compared as text. Both must exist in
// the engine, because what find() returns is dereferenced without a check. What the writer cannot
// express is added to `problems`.
Json WriteAll(Engine& e, const ComponentTypes& types, std::vector<std::string>& problems) {
    const TemplateWriter writer(e, types);
    Json list = Json::array();
    for (const char* name : {"Crate", "Shelf"})
        list.push_back(writer.write(*e.templates().find(name), problems));
    return Json{{"templates", list}};
}

TEST(TemplateFile, ReadsBackTheSameObjectsAndWritesTheSameBytes) {
    const ComponentTypes types = EngineTypes();
    Engine built(testing_support::quietConfig());
    BuildShelf(built);
    std::vector<std::string> problems;
    const std::string text = dumpJsonPretty(WriteAll(built, types, problems));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // The copy is written as the template it copies, with its own placement.
    EXPECT_NE(text.find(R"("template": "Crate")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("target": "Slot[1]")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("renderer": "Crate#MeshRenderer")"), std::string::npos) << text;

    // A second engine shares no objects with the first, so whatever it holds of the templates came
    // through the text.
    Engine loaded(testing_support::quietConfig());
    TemplateReader reader(loaded, types);
    reader.add("shelf.json", parseJson(text).value);
    reader.build();
    EXPECT_TRUE(reader.problems().empty()) << reader.problems().front();
    for (const char* name : {"Crate", "Shelf"})
        EXPECT_EQ(dumpObject(*built.templates().find(name)),
                  dumpObject(*loaded.templates().find(name)))
            << name;
    // The step's renderer is the copy's own, not the crate template's.
    const Object& shelf = *loaded.templates().find("Shelf");
    // The steps are taken from the loaded shelf, so the reference checked below is one the reader
    // resolved.
    const auto& steps = shelf.getComponent<FeedbackPlayer>()->steps;
    ASSERT_EQ(steps.size(), 2u);
    // Compares addresses: the crate template has a renderer of the same type, and equal contents
    // would not tell the two apart.
    EXPECT_EQ(&steps[1].renderer->object(), shelf.findChild("Crate"));

    std::vector<std::string> again;
    // Comparing the whole text also catches a change in key order or number format, which the
    // object dumps above need not show.
    EXPECT_EQ(dumpJsonPretty(WriteAll(loaded, types, again)), text);
}

// Puts one flaw at a time into a file that is otherwise good, and checks both the report and what
// was loaded around the flaw.
TEST(TemplateFile, ProblemsNameTheFileAndKeyPathAndTheRestLoads) {
    const ComponentTypes types = EngineTypes();
    struct Case {
        const char* fragment;  // one child of "Box", which otherwise loads cleanly
        // Searched for as a part of the message, so some cases leave out the leading path and
        // start at "steps[0]".
        const char* problem;
    };
    const Case cases[] = {
        {R"({"name": "A", "positon": {"x": 1}})",
         "box.json: Box: children[0].positon: unknown key"},
        {R"({"name": "A", "components": [{"type": "MeshRenderer", "fields": {"colour": 1}}]})",
         "box.json: Box: children[0].components[0].fields.colour: unknown key"},
        {R"({"name": "A", "components": [{"type": "BoxCollider", "fields": {"size": "big"}}]})",
         "box.json: Box: children[0].components[0].fields.size: expected an object, got a string"},
        {R"({"name": "A", "components": [{"type": "FeedbackPlayer", "fields": {"steps":
             [{"kind": 1, "target": "Nowhere/Lid"}]}}]})",
         "box.json: Box: children[0].components[0].fields.steps[0].target: \"Nowhere/Lid\": no "
         "object at that path"},
        {R"({"name": "A", "components": [{"type": "FeedbackPlayer", "fields": {"steps":
             [{"kind": 5, "renderer": "."}]}}]})",
         "steps[0].renderer: \".\": names an object, the field holds a Renderer"},
        {R"({"name": "A", "components": [{"type": "FeedbackPlayer", "fields": {"steps":
             [{"kind": 99}]}}]})",
         "steps[0].kind: 99 names no value"},
        {R"({"name": "A", "template": "Nothing"})",
         "box.json: Box: children[0].template: no template of that name"},
        {R"({"name": "A", "components": [{"type": "Wobbler"}]})",
         "box.json: Box: children[0].components[0].type: no component type \"Wobbler\""},
        {R"({"name": "A", "layer": 3})", "box.json: Box: children[0].layer: expected the name"},
    };
    for (const Case& c : cases) {
        // A new engine and reader for each case keep templates and problems of earlier cases out
        // of the count below.
        Engine e(testing_support::quietConfig());
        TemplateReader reader(e, types);
        // The flawed child comes first, which is why the paths say children[0]. The good child "B"
        // follows it, so the reader has to carry on past the flaw to reach it.
        const std::string text = std::string(R"({"templates": [{"name": "Box", "components": [
            {"type": "MeshRenderer", "fields": {"materials": [{"color": {"r": 0.5}}]}}],
            "children": [)") + c.fragment +
                                 R"(, {"name": "B", "position": {"y": 2}}]}]})";
        JsonParseResult parsed = parseJson(text);
        // Each fragment is well-formed JSON; a parse error here means a mistyped case and not a
        // finding of the reader.
        ASSERT_TRUE(parsed.ok) << c.fragment << ": " << parsed.message;
        reader.add("box.json", std::move(parsed.value));
        reader.build();
        // Exactly one: a flaw must not cause follow-up reports. The assertion also guards the
        // index on the next line.
        ASSERT_EQ(reader.problems().size(), 1u) << c.fragment;
        EXPECT_NE(reader.problems()[0].find(c.problem), std::string::npos) << reader.problems()[0];
        // Everything else is there.
        const Object* box = e.templates().find("Box");
        ASSERT_NE(box, nullptr);
        // The file gives the colour's "r" alone, so a colour with missing channels has to load as
        // well.
        EXPECT_FLOAT_EQ(box->getComponent<MeshRenderer>()->material().color.r, 0.5f);
        ASSERT_NE(box->findChild("B"), nullptr) << c.fragment;
        EXPECT_FLOAT_EQ(box->findChild("B")->node().localPosition().y, 2.0f);
    }
}

}  // namespace
