// The level loader and level files: parameters, placement, active flags and problems.
#include <gtest/gtest.h>

#include "core/level_editor/level_file.hpp"
#include "platform/io/whole_file.hpp"
#include "platform/json/record.hpp"
#include "platform/scene/template_library.hpp"
#include "support_game_fixture.hpp"

using namespace Tarvok::Tools::LevelEditor;
using platform::Object;
using platform::Vec3;

namespace {

// The order is part of the file format here: parameters store the number, so "cardType": 3 in
// kLevel loads as Ricochet. Moving or inserting an enumerator changes what the test levels mean.
enum class Kind : int32_t { Bigger, Critical, Double, Ricochet };

// A level object kind with a small parameter record.
class Probe : public platform::ComponentOf<Probe>, public ILevelObject {
public:
    // The defaults differ on purpose from what the Gate template holds: value is 0 here and 5
    // there, so a load that reset the record instead of keeping the template's value would show.
    struct PrefabData {
        float value = 0.0f;
        Kind cardType = Kind::Bigger;
        bool canMove = false;
        // One list of keys serves both saveRecord and loadRecord, so what SaveParameters writes is
        // what LoadParameters looks for. The strings must match the keys in the JSON texts below.
        void visitFields(platform::FieldVisitor& v) {
            v.field("value", value);
            v.field("cardType", cardType);
            v.field("canMove", canMove);
        }
    } Data;
    // A snapshot, because the object's own flag is already changed by the time a test can look. It
    // starts false, so a build that never calls LoadParameters fails the check as well.
    bool activeWhenLoaded = false;
    int loads = 0;

    std::string SaveParameters() override { return platform::saveRecord(Data); }
    // An empty string means success; otherwise the text is the problem the reader or the loader
    // reports. Keys absent from json leave their fields as they were.
    std::string LoadParameters(const std::string& json) override {
        ++loads;
        activeWhenLoaded = object().activeSelf();
        auto r = platform::loadRecord(Data, json);
        return r.ok ? std::string() : r.message;
    }
};

// The constructor only registers the two templates. Tests that use loader or levelParent call
// build() first; tests that only parse do not need it.
struct LoaderFixture : game_testing::GameFixture {
    Object* gate = nullptr;
    Object* plain = nullptr;
    LoaderFixture() {
        auto& t = e().templates();
        gate = &t.create("Gate");
        auto& probe = gate->addComponent<Probe>();
        probe.Data.value = 5.0f;  // the template's own value
        // Gate needs a first child for ChildTransfrom to place. Plain is left without one, which
        // covers the opposite case.
        e().scene().createStoredObject("Body", gate);
        plain = &t.create("Plain");
    }
    // Returns null only when the text as a whole is refused; a level that lost some of its objects
    // still comes back. The problems passed in are replaced, not appended to.
    std::shared_ptr<LevelData> parse(const std::string& text,
                                     std::vector<LevelFileProblem>* problems = nullptr) {
        auto r = ParseLevel(text, e());
        if (problems) *problems = r.problems;
        return r.level;
    }
};

// Three cases in one level: a plain placement, a gate with parameters, an inactive flag and both
// placements, and a child placement on a template that has no child.
const char* kLevel = R"({
    "levelObjects": [
        {"Object": "Plain", "ActiveSelf": true, "ParametersJSON": "",
         "RootTransfrom": {"LocalPosition": {"x": 1, "y": 0, "z": 10}}},
        {"Object": "Gate", "ActiveSelf": false, "ParametersJSON": "{\"cardType\": 3}",
         "RootTransfrom": {"LocalPosition": {"x": -1, "y": 0, "z": 20}, "LocalScale": {"x": 2, "y": 2, "z": 2}},
         "ChildTransfrom": {"LocalPosition": {"x": 0, "y": 4, "z": 0}}},
        {"Object": "Plain", "ChildTransfrom": {"LocalPosition": {"x": 9, "y": 9, "z": 9}}}
    ]
})";

}  // namespace

TEST(LevelLoader, BuildsPlacesAndAppliesParametersBeforeDeactivating) {
    LoaderFixture f;
    f.build();
    auto level = f.parse(kLevel);
    ASSERT_TRUE(level);
    f.loader->SetLevelData(level);
    // SetLevelData hands the level over and LoadData builds it. The data stays set afterwards, so
    // LoadData can be called again without another SetLevelData.
    f.loader->LoadData();
    ASSERT_EQ(f.levelParent->childCount(), 3u);

    Object& first = f.levelParent->child(0);
    EXPECT_EQ(first.name(), "Plain");
    EXPECT_EQ(first.node().localPosition(), Vec3(1, 0, 10));

    Object& gate = f.levelParent->child(1);
    auto* probe = gate.getComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Data.cardType, Kind::Ricochet) << "3 reads as the fourth enumerator";
    EXPECT_EQ(probe->Data.value, 5.0f) << "a missing key keeps the template's value";
    EXPECT_TRUE(probe->activeWhenLoaded) << "parameters come before the active flag";
    EXPECT_FALSE(gate.activeSelf());
    EXPECT_EQ(gate.node().localScale(), Vec3(2, 2, 2));
    // This position comes from ChildTransfrom and is local to the gate, so the gate's own (-1, 0,
    // 20) and its scale of 2 do not show in it.
    EXPECT_EQ(gate.child(0).node().localPosition(), Vec3(0, 4, 0));

    EXPECT_EQ(f.levelParent->child(2).childCount(), 0u) << "no child: ChildTransfrom ignored";

    // Loading again yields one copy of the level; empty data leaves what is there.
    f.loader->LoadData();
    // Still 3, not 6: a second build must not add to the first.
    EXPECT_EQ(f.levelParent->childCount(), 3u);
    f.loader->SetLevelData(nullptr);
    f.loader->LoadData();
    EXPECT_EQ(f.levelParent->childCount(), 3u);
}

TEST(LevelLoader, EmptyParameterObjectChangesNothingAndSaveRoundTrips) {
    LoaderFixture f;
    f.build();
    // ParametersJSON is a JSON object here and a string holding JSON in kLevel; the reader takes
    // both forms.
    auto level = f.parse(R"({"levelObjects": [{"Object": "Gate", "ParametersJSON": {}}]})");
    ASSERT_TRUE(level);
    f.loader->SetLevelData(level);
    f.loader->LoadData();
    auto* probe = f.levelParent->child(0).getComponent<Probe>();
    EXPECT_EQ(probe->Data.value, 5.0f);
    EXPECT_EQ(probe->Data.cardType, Kind::Bigger);

    // What a save writes reads back as the same level.
    LevelData captured = f.loader->Capture();
    auto again = f.parse(SaveLevel(captured));
    ASSERT_TRUE(again);
    ASSERT_EQ(again->levelObjects.size(), 1u);
    EXPECT_EQ(again->levelObjects[0].templateName, "Gate");
    // The input gave no parameters, yet the save holds 5: a capture writes the values the object
    // has, including those from its template.
    EXPECT_NE(again->levelObjects[0].ParametersJSON.find("\"value\": 5"), std::string::npos);
}

// A file's problems are told once, when it is read, under the index each object has in the
// file. The loader used to repeat the parameter problems at every build, counting only the
// objects the reader kept ("object 1" for the file's object 3).
TEST(LevelLoader, FileProblemsAreToldOnceWithTheIndexInTheFile) {
    LoaderFixture f;
    f.build();
    // Objects 1 and 2 are dropped, for an unknown template and a flag that is not a boolean.
    // Object 3 is kept despite its bad parameters, so the level holds two objects and the file's
    // object 3 is child 1 of the build.
    auto r = ParseLevel(R"({"levelObjects": [{"Object": "Plain"}, {"Object": "Nope"},
        {"Object": "Plain", "ActiveSelf": 0},
        {"Object": "Gate", "ParametersJSON": "{\"value\": \"high\"}"}]})",
                        f.e());
    ASSERT_TRUE(r.level);
    ASSERT_EQ(r.problems.size(), 3u);
    EXPECT_EQ(r.problems[2].objectIndex, 3);
    EXPECT_NE(r.describe("L.json")[2].find("L.json: object 3: ParametersJSON of \"Gate\""),
              std::string::npos);
    // Cleared so that the search after the builds sees only lines the loader wrote. That search
    // rejects any line with the word "object", whatever it is about.
    f.e().log().clear();
    f.loader->SetLevelData(r.level);
    for (int build = 0; build < 3; ++build) {
        f.loader->LoadData();
        ASSERT_EQ(f.levelParent->childCount(), 2u);
        // "high" is not a number, so the load fails and the template's 5 stays in place.
        EXPECT_EQ(f.levelParent->child(1).getComponent<Probe>()->Data.value, 5.0f);
    }
    for (const auto& line : f.e().log().lines())
        EXPECT_EQ(line.text.find("object"), std::string::npos) << line.text;

    // A level made in memory has been checked by nobody: the loader tells its problems.
    auto made = std::make_shared<LevelData>();
    made->levelObjects.resize(2);
    // The template is set by reference and templateName is left empty, so the "Gate" in the
    // expected message cannot come from that field.
    made->levelObjects[0].Object = platform::Ref<Object>(f.plain);
    made->levelObjects[1].Object = platform::Ref<Object>(f.gate);
    made->levelObjects[1].ParametersJSON = "{\"value\": []}";
    f.loader->SetLevelData(made);
    f.loader->LoadData();
    EXPECT_TRUE(f.e().log().contains("object 1: ParametersJSON of \"Gate\""));
}

TEST(LevelFile, ProblemsNameTheObjectAndTheRestStillLoads) {
    LoaderFixture f;
    // index is the object's place in the file, and kept is how many objects survive. Bad
    // parameters keep their object, while an unknown template or a malformed field drops it.
    // Values such as 1e39 count as malformed because they exceed the largest float, about 3.4e38.
    struct Case {
        const char* text;
        int index;
        const char* fragment;
        size_t kept;
    };
    const Case cases[] = {
        {R"({"levelObjects": [{"Object": "Plain"}, {"Object": "Nope"}]})", 1,
         "unknown template \"Nope\"", 1},
        {R"({"levelObjects": [{"Object": "Gate", "ParametersJSON": "{\"value\": \"high\"}"}]})", 0,
         "value", 1},
        {R"({"levelObjects": [{"Object": "Gate", "ParametersJSON": "{\"value\": "}]})", 0,
         "ParametersJSON", 1},
        {R"({"levelObjects": [{"Object": "Plain", "ActiveSelf": 1}]})", 0,
         "ActiveSelf: expected a boolean", 0},
        {R"({"levelObjects": [{"Object": "Plain", "RootTransfrom": {"LocalPosition": {"x": "1"}}}]})",
         0, "RootTransfrom.LocalPosition.x", 0},
        {R"({"levelObjects": [7]})", 0, "expected an object", 0},
        {R"({"levelObjects": [{"Object": "Plain", "RootTransfrom": {"LocalScale": {"x": 1e39}}}]})",
         0, "RootTransfrom.LocalScale.x", 0},
        {R"({"levelObjects": [{"Object": "Plain", "ChildTransfrom": {"LocalRotation": {"w": -1e39}}}]})",
         0, "ChildTransfrom.LocalRotation.w", 0},
        {R"({"levelObjects": [{"Object": "Plain", "RootTransfrom": []}]})", 0, "RootTransfrom", 0},
        // Keys a placement does not have are ignored, a bad value is not.
        {R"({"levelObjects": [{"Object": "Plain", "RootTransfrom": {"LocalPosition": {"x": 1,
            "w": "no", "xx": []}, "Other": 5, "LocalScale": {"z": 2}}},
            {"Object": "Plain", "ChildTransfrom": {"LocalScale": {"x": 1, "y": true}}}]})",
         1, "ChildTransfrom.LocalScale.y: expected a number", 1},
    };
    for (const Case& c : cases) {
        std::vector<LevelFileProblem> problems;
        auto level = f.parse(c.text, &problems);
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_EQ(problems[0].objectIndex, c.index) << c.text;
        EXPECT_NE(problems[0].message.find(c.fragment), std::string::npos) << problems[0].message;
        ASSERT_TRUE(level);
        EXPECT_EQ(level->levelObjects.size(), c.kept) << c.text;

        // A byte-order mark leaves the text to the full parser instead of the quick reader:
        // the same problems, the same level.
        auto quick = ParseLevel(c.text, f.e());
        auto full = ParseLevel("\xef\xbb\xbf" + std::string(c.text), f.e());
        EXPECT_EQ(full.describe("L.json"), quick.describe("L.json")) << c.text;
        ASSERT_TRUE(full.level);
        // The two levels are compared through their saved text, which covers placements, flags and
        // parameters in one check.
        EXPECT_EQ(SaveLevel(*full.level), SaveLevel(*quick.level)) << c.text;
    }
    // Broken syntax, a root that is not an object, a missing list and a list of the wrong type
    // each refuse the whole file. No single object is to blame, so the index is -1.
    for (const char* whole : {"{", "[]", R"({"levels": []})", R"({"levelObjects": 3})"}) {
        std::vector<LevelFileProblem> problems;
        auto level = f.parse(whole, &problems);
        EXPECT_FALSE(level) << whole;
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].objectIndex, -1);
    }
    // The largest float loads; a rotation of zeros is kept as written (the scene places it as
    // no rotation).
    auto edge = f.parse(R"({"levelObjects": [{"Object": "Plain", "RootTransfrom": {
        "LocalPosition": {"x": 3.4028235e38}, "LocalRotation": {"x": 0, "y": 0, "z": 0, "w": 0}}}]})");
    ASSERT_TRUE(edge);
    ASSERT_EQ(edge->levelObjects.size(), 1u);
    EXPECT_EQ(edge->levelObjects[0].RootTransfrom.LocalPosition.x, 3.4028235e38f);
    const platform::Quat& zeros = edge->levelObjects[0].RootTransfrom.LocalRotation;
    // The dot product is the sum of the four squares, so zero proves that every component is zero.
    // Such a rotation has no length to divide by, hence the identity from unitRotation.
    EXPECT_EQ(glm::dot(zeros, zeros), 0.0f);
    EXPECT_EQ(platform::Node::unitRotation(zeros), platform::identityRotation());

    // The brackets are never closed either, so the message must come from the depth limit, reached
    // before the end of the text.
    std::string deep(200, '[');
    std::vector<LevelFileProblem> problems;
    EXPECT_FALSE(f.parse(deep, &problems));
    EXPECT_NE(problems[0].message.find("deep"), std::string::npos) << problems[0].message;

    // Pins the whole line, where the table above checks only fragments: file name, object index,
    // then the message.
    auto r = ParseLevel(cases[0].text, f.e());
    EXPECT_EQ(r.describe("Level 4.json"),
              (std::vector<std::string>{"Level 4.json: object 1: unknown template \"Nope\""}));
}

#include <filesystem>
#include <fstream>
#include <sstream>

TEST(LevelFile, EveryConformanceCaseIsAcceptedOrRefusedWithAMessage) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(TARVOK_SHARED_DIR) / "testdata/json-test-suite/test_parsing";
    // The suite lies outside the assets, so a checkout without it skips the test instead of
    // failing.
    if (!fs::is_directory(dir)) GTEST_SKIP() << "no JSON conformance suite at " << dir;
    LoaderFixture f;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        auto r = ParseLevel(platform::readWholeFile(entry.path()).value_or(std::string()), f.e());
        ++files;
        // None of them is a level: each is refused as a whole, with a message, and nothing more.
        if (!r.level) {
            ASSERT_FALSE(r.problems.empty()) << entry.path();
            EXPECT_FALSE(r.problems[0].message.empty()) << entry.path();
        }
    }
    // Without this count an empty directory would pass, since the loop would check nothing.
    EXPECT_GT(files, 300);
}
