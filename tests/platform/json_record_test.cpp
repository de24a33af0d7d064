/*
 * Checks that a struct written as JSON text and read back keeps its values, and that a refused
 * text leaves the struct as it was. Params and Point list their fields in visitFields, and saving,
 * loading and the search for unknown keys work through that list, which also sets the order of the
 * keys. Several tests take saveRecord's text before a load and compare it afterwards, covering the
 * saved fields at once. Others try the one-line writer, the plain parser and the remote
 * configuration reader.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/io/whole_file.hpp"
#include "platform/json/record.hpp"
#include "platform/scene/object.hpp"
#include "platform/services/log.hpp"
#include "platform/services/remote_config.hpp"

using namespace platform;

namespace {

enum class Kind { Bigger, Critical, Double, Ricochet };
// The count must follow the enum: with 4, the values 0 to 3 are accepted and the refusals below
// say "4 names no value (0 to 3)". Because it sits in Kind's own namespace, argument-dependent
// lookup can find it from template code.
constexpr int32_t enumValueCount(Kind) {
    return 4;
}

// Must stay an aggregate with its members in this order: the tests build points from positional
// braces, such as {2, {1.5f, -2, 0}, {0.25f, 0.5f, 0.75f, 1}, 0.3f}.
struct Point {
    int32_t _type = 0;
    Vec3 position{0, 0, 0};
    Color color{1, 1, 1, 1};
    float size = 1.0f;
    void visitFields(FieldVisitor& v) {
        v.field("_type", _type);
        v.field("position", position);
        v.field("color", color);
        v.field("size", size);
    }
};

// Shaped like a track object's parameter record, plus one of every other kind we save.
struct Params {
    float gateBarMultiplier = 0.0f;
    Kind cardType = Kind::Bigger;
    bool canMove = false;
    std::vector<Point> SplinePoints;
    float PlayerDistance = 1.0f;
    int32_t count = 20;
    double precise = 0.0;
    std::string label = "gate";
    Vec2 tile{0, 0};
    // The constructor takes w first, so this is no rotation, while the saved text writes x, y, z
    // and then w, giving "w": 1 last.
    Quat rotation{1, 0, 0, 0};
    std::vector<float> weights;
    Ref<Object> target;  // not part of the record
    void visitFields(FieldVisitor& v) {
        v.field("gateBarMultiplier", gateBarMultiplier);
        v.field("cardType", cardType);
        v.field("canMove", canMove);
        v.field("SplinePoints", SplinePoints);
        v.field("PlayerDistance", PlayerDistance);
        v.field("count", count);
        v.field("precise", precise);
        v.field("label", label);
        v.field("tile", tile);
        v.field("rotation", rotation);
        v.field("weights", weights);
        // Visited like the rest, yet a Ref yields no key: the saved text ends with weights, and a
        // "target" key in loaded text is reported as unknown.
        v.field("target", target);
    }
};

// Compares the bytes because == calls -0.0f and 0.0f equal, which would hide a lost sign.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TEST(JsonRecord, SavesOneKeyPerFieldInOrderWithFourSpaces) {
    Params p;
    p.gateBarMultiplier = 0.1f;
    p.cardType = Kind::Ricochet;
    p.SplinePoints.push_back({2, {1.5f, -2, 0}, {0.25f, 0.5f, 0.75f, 1}, 0.3f});
    p.label = "say \"hi\"\n";
    p.weights = {};
    // Inside the raw string, \n is a backslash and a letter, so this expects the escaped form of
    // the line break in label. Whole floats appear without a point here (-2, 1), unlike in
    // dumpJsonLine, and untouched fields show their defaults, such as count 20.
    EXPECT_EQ(saveRecord(p), R"({
    "gateBarMultiplier": 0.1,
    "cardType": 3,
    "canMove": false,
    "SplinePoints": [
        {
            "_type": 2,
            "position": {
                "x": 1.5,
                "y": -2,
                "z": 0
            },
            "color": {
                "r": 0.25,
                "g": 0.5,
                "b": 0.75,
                "a": 1
            },
            "size": 0.3
        }
    ],
    "PlayerDistance": 1,
    "count": 20,
    "precise": 0,
    "label": "say \"hi\"\n",
    "tile": {
        "x": 0,
        "y": 0
    },
    "rotation": {
        "x": 0,
        "y": 0,
        "z": 0,
        "w": 1
    },
    "weights": []
})");
}

TEST(JsonRecord, RoundTripsEveryValueExactly) {
    Params p;
    p.gateBarMultiplier = 1e-7f;
    p.cardType = Kind::Double;
    p.canMove = true;
    // The largest float, the smallest normal one with a minus sign, and 2^24, after which floats
    // can no longer hold every whole number. The second point keeps its defaults.
    p.SplinePoints = {{1, {FLT_MAX, -FLT_MIN, 16777216.0f}, {0.1f, 0.2f, 0.3f, 0.4f}, 1.0f / 3.0f},
                      {}};
    // The sign survives only if the text carries it and reading does not pass through an integer,
    // which has no negative zero.
    p.PlayerDistance = -0.0f;
    p.count = INT32_MIN;
    p.precise = 0.1;  // a double keeps its own digits, not a float's
    p.label = "ünïcödé \t \\ \x01";
    p.tile = {123456.789f, 7};
    p.rotation = Quat(0.5f, -0.5f, 0.5f, -0.5f);
    p.weights = {0.0f, 2.5f, 3.4028235e38f};

    Params q;
    LoadResult r = loadRecord(q, saveRecord(p));
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(sameBits(q.gateBarMultiplier, p.gateBarMultiplier));
    EXPECT_EQ(q.cardType, p.cardType);
    EXPECT_EQ(q.canMove, true);
    ASSERT_EQ(q.SplinePoints.size(), 2u);
    EXPECT_EQ(q.SplinePoints[0].position, p.SplinePoints[0].position);
    EXPECT_EQ(q.SplinePoints[0].color, p.SplinePoints[0].color);
    EXPECT_TRUE(sameBits(q.SplinePoints[0].size, p.SplinePoints[0].size));
    EXPECT_TRUE(sameBits(q.PlayerDistance, -0.0f));
    EXPECT_EQ(q.count, INT32_MIN);
    EXPECT_EQ(q.precise, 0.1);
    EXPECT_EQ(q.label, p.label);
    EXPECT_EQ(q.tile, p.tile);
    EXPECT_EQ(q.rotation, p.rotation);
    EXPECT_EQ(q.weights, p.weights);
    // Covers what is not compared above, such as each _type and the whole second point.
    EXPECT_EQ(saveRecord(q), saveRecord(p));
}

// Report lines: floats as the shortest text of their 32-bit value, every other number as its
// double, whole floats still with a point, and each float text reads back to the same float.
TEST(JsonLine, FloatsPrintShortestAndReadBackExactly) {
    Json line;
    line["level"] = 3;
    // Widened to a double this is about 164.39700317, so printing it as a double would show digits
    // that the float text leaves out.
    line["distance"] = 164.397f;
    line["one"] = 1.0f;
    line["seconds"] = 23.217;  // a double: not a float's value
    line["tiny"] = -FLT_MIN;
    line["big"] = FLT_MAX;
    line["huge"] = 1e300;
    line["list"] = Json::array({0.1f, -0.0f, true, nullptr, "a\"b"});
    EXPECT_EQ(dumpJsonLine(line), R"({"level":3,"distance":164.397,"one":1.0,"seconds":23.217,)"
                                  R"("tiny":-1.1754944e-38,"big":3.4028235e+38,"huge":1e+300,)"
                                  R"("list":[0.1,-0.0,true,null,"a\"b"]})");
    Json back = Json::parse(dumpJsonLine(line));
    for (const char* key : {"distance", "one", "tiny", "big"})
        EXPECT_TRUE(sameBits(back[key].get<float>(), line[key].get<float>())) << key;
    EXPECT_EQ(back["seconds"].get<double>(), 23.217);
}

TEST(JsonRecord, PartialTextOverwritesOnlyItsKeys) {
    Params p;
    p.gateBarMultiplier = 4;
    p.label = "kept";
    p.tile = {1, 2};
    p.SplinePoints = {{1, {9, 9, 9}, {}, 5}};
    // A nested object is merged while an array is not: tile goes from (1, 2) to (1, 8), but the
    // first point becomes (1, 0, 0) with size 1, keeping nothing of the old (9, 9, 9) and 5.
    LoadResult r = loadRecord(p, R"({
        "cardType": 3,
        "tile": {"y": 8},
        "SplinePoints": [{"position": {"x": 1}}, {"size": 2}],
        "unknownKey": [1, 2, 3]
    })");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(p.cardType, Kind::Ricochet);
    EXPECT_EQ(p.gateBarMultiplier, 4);
    EXPECT_EQ(p.label, "kept");
    EXPECT_EQ(p.tile, Vec2(1, 8));
    // An array replaces the list; its elements start from their defaults.
    ASSERT_EQ(p.SplinePoints.size(), 2u);
    EXPECT_EQ(p.SplinePoints[0]._type, 0);
    EXPECT_EQ(p.SplinePoints[0].position, Vec3(1, 0, 0));
    EXPECT_EQ(p.SplinePoints[0].size, 1);
    EXPECT_EQ(p.SplinePoints[1].size, 2);
}

TEST(JsonRecord, EmptyObjectChangesNothing) {
    Params p;
    p.count = 7;
    p.SplinePoints.resize(3);
    std::string before = saveRecord(p);
    for (const char* text : {"{}", " \n { } \t"}) {
        LoadResult r = loadRecord(p, text);
        EXPECT_TRUE(r.ok) << r.message;
        EXPECT_EQ(saveRecord(p), before) << text;
    }
}

TEST(JsonRecord, BadTextIsRefusedWithItsReasonAndChangesNothing) {
    // The object is level 1 and the 64 brackets are levels 2 to 65. The prefix takes 12 columns,
    // so the bracket that goes too deep is in column 12 + 64 = 76, as the message expects.
    std::string deep65 = R"({"weights": )" + std::string(64, '[') + std::string(64, ']') + "}";
    // These brackets are never closed, yet the expected reason is the depth, so the depth has to
    // be checked before the text is found incomplete.
    std::string deepArray = std::string(100000, '[');
    struct Case {
        std::string text;
        std::string message;
    };
    // Each bad key comes after a good one, so a half-applied load would show.
    std::vector<Case> cases = {
        {R"({"count": 1, "canMove": true)", "parse error"},
        {"", "parse error"},
        {R"({"count": 1} trailing)", "parse error"},
        {R"({"count": 1, "canMove": 1})", "canMove: expected true or false, got a number"},
        {R"({"count": 1, "gateBarMultiplier": "5"})",
         "gateBarMultiplier: expected a number, got a string"},
        {R"({"count": 1, "PlayerDistance": null})", "PlayerDistance: expected a number, got null"},
        {R"({"canMove": true, "count": 2.5})", "count: expected an integer, got a number"},
        {R"({"canMove": true, "count": 3000000000})", "count: out of range for a 32-bit integer"},
        {R"({"canMove": true, "cardType": -2147483649})", "cardType: out of range"},
        {R"({"canMove": true, "cardType": 4})", "cardType: 4 names no value (0 to 3)"},
        {R"({"canMove": true, "cardType": -1})", "cardType: -1 names no value (0 to 3)"},
        {R"({"canMove": true, "SplinePoints": [{"_type": 9}], "cardType": 7.0})",
         "cardType: 7 names no value"},
        {R"({"canMove": true, "gateBarMultiplier": 1e39})",
         "gateBarMultiplier: out of range for a 32-bit float"},
        {R"({"canMove": true, "label": 5})", "label: expected a string, got a number"},
        {R"({"canMove": true, "tile": [1, 2]})", "tile: expected an object with keys x y"},
        {R"({"canMove": true, "SplinePoints": {}})", "SplinePoints: expected an array"},
        {R"({"canMove": true, "SplinePoints": [{}, {}, {"position": {"x": "a"}}]})",
         "SplinePoints[2].position.x: expected a number, got a string"},
        {R"({"canMove": true, "SplinePoints": [{}, 5]})",
         "SplinePoints[1]: expected an object, got a number"},
        {R"({"canMove": true, "weights": [1, true]})",
         "weights[1]: expected a number, got a boolean"},
        {R"([{"canMove": true}])", "(top level): expected an object, got an array"},
        {deep65, "nesting deeper than 64 levels at line 1, column 76"},
        {deepArray, "nesting deeper than 64 levels"},
    };
    // The numbers sit near the edges: 3000000000 is above 2147483647, -2147483649 is one below the
    // lowest int32_t, and 1e39 is above the largest float, about 3.4e38. A whole number written as
    // 7.0 counts as an integer and fails only because Kind has no 7, while 2.5 is refused as no
    // integer.
    for (const Case& c : cases) {
        Params p;
        p.SplinePoints.resize(3);
        std::string before = saveRecord(p);
        LoadResult r = loadRecord(p, c.text);
        EXPECT_FALSE(r.ok) << c.text.substr(0, 80);
        EXPECT_NE(r.message.find(c.message), std::string::npos)
            << "got: " << r.message << "\nwanted: " << c.message;
        EXPECT_EQ(saveRecord(p), before) << c.text.substr(0, 80);
    }
}

// Loading ignores keys that no field reads; the check lists them with their paths, and names
// the field when only the case is wrong.
TEST(JsonRecord, UnknownKeysAreListedWithTheirPaths) {
    struct Case {
        const char* text;
        std::vector<std::string> unknown;
    };
    const Case cases[] = {
        {R"({"count": 1, "label": "a", "tile": {"x": 1}})", {}},
        {R"({"Count": 1, "cardtype": 2, "speed": 3})",
         {R"(Count: unknown key (the key is "count"))",
          R"(cardtype: unknown key (the key is "cardType"))", "speed: unknown key"}},
        {R"({"tile": {"x": 1, "Y": 2}, "rotation": {"q": 0}})",
         {R"(tile.Y: unknown key (the key is "y"))", "rotation.q: unknown key"}},
        {R"({"SplinePoints": [{"size": 1}, {"position": {"z": 1, "k": 0}, "Size": 2}]})",
         {"SplinePoints[1].position.k: unknown key",
          R"(SplinePoints[1].Size: unknown key (the key is "size"))"}},
        {R"({"target": 3, "weights": [1, 2]})", {"target: unknown key"}},  // not a record field
        {R"({"SplinePoints": 5, "tile": [1]})", {}},  // wrong types are the loader's to refuse
    };
    for (const Case& c : cases) {
        Params p;
        // The record's own SplinePoints is empty, yet paths such as SplinePoints[1].position.k are
        // expected: the text's elements are checked against the fields of a Point, not against
        // points in the list.
        detail::RecordRef<Params> access(p);
        EXPECT_EQ(unknownFieldKeys(access, Json::parse(c.text)), c.unknown) << c.text;
    }
}

TEST(JsonRecord, SixtyFourLevelsAreAllowed) {
    // The object itself is the first level.
    Params p;
    // One object and 63 arrays make exactly 64 levels. They sit under an unknown key, so the limit
    // is tested apart from the type of a field.
    std::string text = R"({"unknown": )" + std::string(63, '[') + std::string(63, ']') + "}";
    LoadResult r = loadRecord(p, text);
    EXPECT_TRUE(r.ok) << r.message;
    // Brackets inside strings are not nesting.
    EXPECT_TRUE(loadRecord(p, R"({"label": ")" + std::string(200, '[') + "\"}").ok);
    EXPECT_EQ(p.label, std::string(200, '['));
}

// Every case of the public JSON conformance suite through each reader of outside JSON: refused
// or accepted, never a crash or a hang; what must be refused is refused.
TEST(JsonRecord, ConformanceSuiteNeverCrashesTheReaders) {
    std::filesystem::path dir =
        std::filesystem::path(TARVOK_SHARED_DIR) / "testdata/json-test-suite/test_parsing";
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no JSON conformance suite at " << dir;
    Log log;
    log.setEcho(false);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string text = readWholeFile(entry.path()).value_or(std::string());
        std::string name = entry.path().filename().string();
        ++files;

        JsonParseResult parsed = parseJson(text);
        // In the suite's names n marks text to refuse and y text to accept; files marked i may go
        // either way but must give a message when refused.
        if (name[0] == 'n') {
            EXPECT_FALSE(parsed.ok) << name << " should be refused";
        } else if (name[0] == 'y') {
            EXPECT_TRUE(parsed.ok) << name << ": " << parsed.message;
        }
        EXPECT_TRUE(parsed.ok || !parsed.message.empty()) << name;

        Params p;
        LoadResult r = loadRecord(p, text);
        EXPECT_TRUE(r.ok || !r.message.empty()) << name;

        RemoteConfig remote(log);
        // The log is shared by all files, so a refusal is recognised by the count growing during
        // this call.
        size_t errorsBefore = log.lines().size();
        bool loaded = remote.loadText(text, name);
        EXPECT_TRUE(loaded || log.lines().size() > errorsBefore) << name;
    }
    // A nearly empty directory would otherwise pass without testing anything.
    EXPECT_GT(files, 300);
}
