// The shipped levels against the track's templates: every file loads without a problem and
// holds what a level needs, from easy to hard.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/support/quiet_engine.hpp"
#include "content/game_templates.hpp"
#include "core/level_editor/level_file.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/services/remote_config.hpp"
#include "track/enemy_controller.hpp"
#include "track/finish.hpp"
#include "track/items.hpp"
#include "track/multiplier_gate.hpp"
#include "track/speed_modifier.hpp"
#include "track/track_kinds.hpp"

namespace {

using Tarvok::Runner::Finish;
using Tarvok::Runner::MultiplierGate;

const std::string kAssets = std::string(TARVOK_SOURCE_DIR) + "/assets";

// What one level holds. The test sums most of these over all levels, but compares firstRowHP level
// by level. The gate counters overlap: one gate can be negative, boarded and moving at once.
struct Summary {
    std::map<std::string, int> kinds;        // by template
    std::map<std::string, int> placedKinds;  // by registered kind
    int negativeGates = 0, boardedGates = 0, pairedGates = 0;
    int standingEnemies = 0, runningEnemies = 0;
    // Indexed by the number of the gate's Type.
    int gateTypes[3] = {0, 0, 0};
    int movingGates = 0, fastZones = 0, slowZones = 0;
    int escaping = 0;  // balls and card gates that run away from the player
    float finishZ = 0.0f;
    int firstRowHP = 0;
};

// Reads each record through a component of its own kind, created here without an object, so the
// numbers are those the game would read. A record that fails to load is reported in the test that
// called this.
Summary Summarise(const Tarvok::Tools::LevelEditor::LevelData& level) {
    Summary s;
    // Keyed by the exact z, so two gates form a pair only if the file gives both the same z.
    std::map<float, int> gatesAtZ;
    for (const auto& lo : level.levelObjects) {
        ++s.kinds[lo.templateName];
        // Asks the built object which registered kinds it contains, so one object can count under
        // several kinds, and under other names than its template's.
        for (const auto& kind : Tarvok::Runner::TrackKinds().kinds())
            if (lo.Object && kind.findIn(*lo.Object.get())) ++s.placedKinds[kind.name];
        if (lo.templateName == "MultiplierGate") {
            MultiplierGate g;
            EXPECT_EQ(g.LoadParameters(lo.ParametersJSON), "");
            s.negativeGates += g.Data.value < 0;
            s.boardedGates += g.Data.HP > 0;
            // One point makes no path, so a gate that may move counts as moving only with two or
            // more.
            s.movingGates += g.Data.CanMove && g.Data.SplinePoints.size() >= 2;
            const int type = static_cast<int>(g.Data.Type);
            // An enum can hold a number that names no value. The check keeps such a type from
            // writing outside the array of three.
            if (type >= 0 && type < 3) ++s.gateTypes[type];
            ++gatesAtZ[lo.RootTransfrom.LocalPosition.z];
        }
        if (lo.templateName == "Enemy") {
            Tarvok::Runner::EnemyController e;
            EXPECT_EQ(e.LoadParameters(lo.ParametersJSON), "");
            EXPECT_GT(e.Data.Health, 0.0f);
            (e.Data.CanMove ? s.runningEnemies : s.standingEnemies) += 1;
        }
        // rfind with position 0 tests for a prefix, so "CrackedBall" and "CrackedBall Empty" both
        // match.
        if (lo.templateName.rfind("CrackedBall", 0) == 0 || lo.templateName == "CardGate") {
            // The last argument turns exceptions off: broken text gives a discarded value. It is
            // no object, so value(), which throws on anything but an object, is not reached and
            // the record counts as not escaping.
            const auto params = nlohmann::json::parse(lo.ParametersJSON, nullptr, false);
            s.escaping += params.is_object() && params.value("CanEscape", false);
        }
        if (lo.templateName == "SpeedModifier") {
            Tarvok::Runner::SpeedModifier z;
            EXPECT_EQ(z.LoadParameters(lo.ParametersJSON), "");
            // A multiplier of exactly 1 counts as neither fast nor slow.
            s.fastZones += z.Data.Multiplier > 1.0f;
            s.slowZones += z.Data.Multiplier < 1.0f;
        }
        if (lo.templateName == "Finish") {
            Finish f;
            EXPECT_EQ(f.LoadParameters(lo.ParametersJSON), "");
            s.finishZ = lo.RootTransfrom.LocalPosition.z;
            s.firstRowHP = f.Data.InitialHP;
        }
    }
    // Counts rows, not gates: gates at z 20, 20 and 35 make one pair.
    for (auto& [z, n] : gatesAtZ)
        s.pairedGates += n >= 2;
    return s;
}

// Every shipped level loads without a problem and ends in one finish; between them they place
// every kind of track object; the first level shows fire-rate gates alone; and the last third
// of the levels guards its finish with tougher capsules than the first third.
TEST(TrackLevels, ShippedLevelsLoadCleanlyUseEveryKindAndGetHarder) {
    platform::Engine engine(testing_support::quietConfig());
    Tarvok::Content::LoadGameTemplates(engine, kAssets);
    auto variants = engine.templates().loadAsset<Tarvok::Runner::Items>("Items/GateVariants");
    ASSERT_TRUE(variants);
    // One item for each model that the gate variant test below selects, 0 and 1.
    EXPECT_EQ(variants->List.size(), 2u);

    std::vector<Summary> levels;
    // Levels are numbered from 0 without gaps, as the loop ends at the first number that has no
    // file. The minimum count after it catches a run that stopped early.
    for (int n = 0;; ++n) {
        const std::string file = kAssets + "/levels/Level " + std::to_string(n) + ".json";
        if (!std::filesystem::exists(file)) break;
        auto result = Tarvok::Tools::LevelEditor::LoadLevelFile(file, engine);
        ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.describe(file));
        levels.push_back(Summarise(*result.level));
        // Looking up a missing name with [] adds it with 0, so a level without a finish fails here
        // and needs no separate search.
        EXPECT_EQ(levels.back().kinds["Finish"], 1) << file;
        EXPECT_GT(levels.back().kinds["MultiplierGate"], 0) << file;
    }
    ASSERT_GE(levels.size(), 24u);

    Summary all;
    for (const Summary& s : levels) {
        for (const auto& [kind, n] : s.kinds)
            all.kinds[kind] += n;
        for (const auto& [kind, n] : s.placedKinds)
            all.placedKinds[kind] += n;
        for (int t = 0; t < 3; ++t)
            all.gateTypes[t] += s.gateTypes[t];
        all.negativeGates += s.negativeGates;
        all.boardedGates += s.boardedGates;
        all.pairedGates += s.pairedGates;
        all.movingGates += s.movingGates;
        all.standingEnemies += s.standingEnemies;
        all.runningEnemies += s.runningEnemies;
        all.fastZones += s.fastZones;
        all.slowZones += s.slowZones;
        all.escaping += s.escaping;
    }
    // A kind that no shipped level places yet: the level descriptions take it up next, and
    // the entry goes when they do.
    const std::set<std::string> notShippedYet = {"BouncingBarrier"};
    for (const auto& kind : Tarvok::Runner::TrackKinds().kinds()) {
        // A kind on the list must be absent from every level. The test therefore fails as soon as
        // one is placed, and the list cannot go out of date unnoticed.
        if (notShippedYet.count(kind.name)) {
            EXPECT_EQ(all.placedKinds[kind.name], 0) << kind.name << " is shipped: drop its entry";
            continue;
        }
        EXPECT_GT(all.placedKinds[kind.name], 0) << "no level has a " << kind.name;
    }
    // Checked by template name, because the counts by kind do not say which of the two ball
    // templates was placed.
    for (const char* tpl : {"CrackedBall", "CrackedBall Empty"})
        EXPECT_GT(all.kinds[tpl], 0) << "no level has a " << tpl;
    for (int t = 0; t < 3; ++t)
        EXPECT_GT(all.gateTypes[t], 0) << "no gate of type " << t;
    EXPECT_GT(all.negativeGates, 0);
    EXPECT_GT(all.boardedGates, 0);
    EXPECT_GT(all.pairedGates, 0);
    EXPECT_GT(all.movingGates, 0);
    EXPECT_GT(all.standingEnemies, 0);
    EXPECT_GT(all.runningEnemies, 0);
    EXPECT_GT(all.fastZones, 0);
    EXPECT_GT(all.slowZones, 0);
    EXPECT_GT(all.escaping, 0);

    // The first level teaches one thing.
    levels[0].kinds.erase("BulletCatcher");
    // The catcher was taken out just above and does not count. Every level must have a gate and a
    // finish, so a size of two leaves room for nothing else.
    EXPECT_EQ(levels[0].kinds.size(), 2u) << "gates and the finish only";

    // Rounds down: 24 levels give thirds of 8, comparing levels 0 to 7 with 23 down to 16. Both
    // sums cover the same number of levels, so they compare like averages, and the middle is left
    // out.
    const size_t third = levels.size() / 3;
    double first = 0.0, last = 0.0;
    for (size_t i = 0; i < third; ++i) {
        first += levels[i].firstRowHP;
        last += levels[levels.size() - 1 - i].firstRowHP;
    }
    EXPECT_GT(last, 2.0 * first) << "the last third is not much harder than the first";
}

// Whichever model the remote configuration picks, a hit flashes that model's panel. With the
// second variant the flash used to point at the first one, destroyed at the start.
TEST(TrackLevels, EveryGateVariantFlashesItsOwnPanel) {
    for (int variant : {0, 1}) {
        // A new engine for each variant, so no choice or object of the first round reaches the
        // second.
        platform::Engine engine(testing_support::quietConfig());
        Tarvok::Content::LoadGameTemplates(engine, kAssets);
        // The choice has to be loaded before the gate is created and runs its first frame, after
        // which the container's first child is the chosen model.
        engine.remoteConfig().loadText("{\"GateVariant\": " + std::to_string(variant) + "}");
        engine.scene().createObject("GameData").addComponent<Tarvok::Main::GameData>();
        platform::Object* tpl = engine.templates().find("MultiplierGate");
        ASSERT_NE(tpl, nullptr);
        auto& gate = *engine.scene().instantiate(*tpl).getComponent<MultiplierGate>();
        engine.runFrame(1.0f / 60.0f);
        // Taken only after the frame, when the chosen model has become the container's first
        // child.
        platform::Object& shown = gate.GateContainer->child(0);
        EXPECT_EQ(shown.name(), "Gate Variant " + std::to_string(variant));
        ASSERT_TRUE(gate.onBulletHitMMF);
        int flashes = 0;
        for (const platform::FeedbackStep& step : gate.onBulletHitMMF->steps) {
            if (step.kind != platform::FeedbackKind::FlashColor) continue;
            ++flashes;
            // Stops the test if the step has lost its renderer, since the next line reads through
            // it.
            ASSERT_TRUE(step.renderer) << variant;
            EXPECT_TRUE(step.renderer->object().isChildOf(shown)) << variant;
        }
        // Without this count the loop would also pass for a gate that has no flash at all.
        EXPECT_EQ(flashes, 1);
        // Plays the feedback for real: a step whose renderer is gone would show up as a line in
        // the log.
        gate.onBulletHitMMF->play();
        engine.runFrame(1.0f / 60.0f);
        EXPECT_FALSE(engine.log().contains("no renderer to flash")) << variant;
        // CORE outlives this round's engine, so its pointers are cleared before the engine goes
        // out of scope at the end of the loop body.
        Tarvok::Main::CORE::Clear();
    }
}

// A gate sliding across the track on its path keeps facing the runner. Turned along its path,
// it stood edge-on: no value to read and a panel too thin to shoot.
TEST(TrackLevels, ASlidingGateKeepsFacingTheRunner) {
    platform::Engine engine(testing_support::quietConfig());
    Tarvok::Content::LoadGameTemplates(engine, kAssets);
    engine.scene().createObject("GameData").addComponent<Tarvok::Main::GameData>();
    platform::Object* tpl = engine.templates().find("MultiplierGate");
    ASSERT_NE(tpl, nullptr);
    platform::Object& g = engine.scene().instantiate(*tpl);
    auto& gate = *g.getComponent<MultiplierGate>();
    // The path runs 4 units straight along x, at a right angle to the track. A gate that turned
    // along it would be a quarter turn off, which the check cannot miss. The record is loaded
    // before the gate's first frame.
    EXPECT_EQ(gate.LoadParameters(R"({"value": 5, "CanMove": true, "SplinePoints": [
        {"position": {"x": 0, "y": 0, "z": 0}}, {"position": {"x": 4, "y": 0, "z": 0}}]})"),
              "");
    for (int i = 0; i < 60; ++i)
        engine.runFrame(1.0f / 60.0f);
    EXPECT_GT(g.node().position().x, 1.0f) << "it slides";
    const platform::Quat r = g.node().rotation();
    // A rotation with w = 1 or w = -1 is no turn at all, hence the absolute value. The tolerance
    // allows about 1.6 degrees.
    EXPECT_NEAR(std::abs(r.w), 1.0f, 1e-4f) << "it turned: " << r.x << " " << r.y << " " << r.z;
    Tarvok::Main::CORE::Clear();
}

// What `tarvok level check` reports of the track's records: a Type that names no gate type
// (it showed as "FIRERATE" and raised nothing) and keys no record reads (the obstacle's key is
// "HP"), each under its object's index in the file.
TEST(TrackLevels, CheckReportsUnnamedTypesAndUnknownKeys) {
    platform::Engine engine(testing_support::quietConfig());
    Tarvok::Content::LoadGameTemplates(engine, kAssets);
    // Objects 0 and 3 are correct and must give no line. The records stand here as plain JSON
    // objects, whereas the path test at the end passes its record as a string; the parser takes
    // both forms.
    auto r = Tarvok::Tools::LevelEditor::ParseLevel(R"({"levelObjects": [
        {"Object": "MultiplierGate", "ParametersJSON": {"Type": 2, "value": 3}},
        {"Object": "MultiplierGate", "ParametersJSON": {"Type": 7, "value": 3}},
        {"Object": "Obstacle", "ParametersJSON": {"hp": 3}},
        {"Object": "Obstacle", "ParametersJSON": {"HP": 3}},
        {"Object": "MultiplierGate", "ParametersJSON": {"value": 1, "SplinePoints": [{"positon": {}}]}}
    ]})",
                                                    engine);
    ASSERT_TRUE(r.level);
    // Problems in a record do not drop its object, so the indices in the report still match the
    // file.
    EXPECT_EQ(r.level->levelObjects.size(), 5u) << "each object still loads";
    // Compares the whole report, so an extra line, a different order or an index not counted from
    // 0 fails too. Keys are matched by case: "hp" is unknown, and the message names the real key.
    EXPECT_EQ(
        r.describe("L.json"),
        (std::vector<std::string>{
            R"(L.json: object 1: ParametersJSON of "MultiplierGate": Type: 7 names no value (0 to 2))",
            R"(L.json: object 2: ParametersJSON of "Obstacle": hp: unknown key (the key is "HP"))",
            R"(L.json: object 4: ParametersJSON of "MultiplierGate": SplinePoints[0].positon: unknown key)"}));
}

// A record with thousands of stray keys: the first ten are named and the rest counted, so the
// check prints one readable line.
TEST(TrackLevels, CheckNamesTheFirstUnknownKeysAndCountsTheRest) {
    platform::Engine engine(testing_support::quietConfig());
    Tarvok::Content::LoadGameTemplates(engine, kAssets);
    // Ten keys are the most that are named, so 10 gives no remainder and 11 leaves 1. From 1234
    // keys 1,224 remain, written with a comma between the thousands.
    const struct {
        int keys;
        const char* tail;
    } cases[] = {{10, "k9: unknown key"},
                 {11, "k9: unknown key; \u2026 and 1 more"},
                 {1234, "k9: unknown key; \u2026 and 1,224 more"},
                 {100000, "k9: unknown key; \u2026 and 99,990 more"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.keys);
        // A key that the record does read, so it must not be added to the unknown ones.
        std::string params = R"("HP": 3)";
        // The keys are named in the order of the file. Sorted as text, k10 would follow k1 and the
        // tenth name would no longer be k9.
        for (int i = 0; i < k.keys; ++i)
            params += ", \"k" + std::to_string(i) + "\": 0";
        auto r = Tarvok::Tools::LevelEditor::ParseLevel(
            R"({"levelObjects": [{"Object": "Obstacle", "ParametersJSON": {)" + params + "}}]}",
            engine);
        const std::vector<std::string> lines = r.describe("L.json");
        // One object gives one line, however many of its keys are unknown.
        ASSERT_EQ(lines.size(), 1u);
        const std::string& line = lines[0];
        EXPECT_EQ(
            line.find(
                R"(L.json: object 0: ParametersJSON of "Obstacle": k0: unknown key; k1: unknown key; )"),
            0u)
            << line.substr(0, 200);
        // Compares only the end of the line. The ellipsis takes several bytes, but both lengths
        // are counted in bytes, so the cut falls in the right place.
        EXPECT_EQ(line.substr(line.size() - std::string(k.tail).size()), k.tail);
        // The same limit holds for 10 keys and for 100,000, so the length of the line does not
        // grow with the record.
        EXPECT_LT(line.size(), 400u);
    }
}

TEST(TrackLevels, ItemsRefuseBadTextAndSkipUnknownNames) {
    platform::Engine engine(testing_support::quietConfig());
    // The only template in this library, so "A" is the one name in the list that can be found.
    engine.templates().create("A");
    auto& log = engine.log();
    auto items = Tarvok::Runner::ParseItems(R"({"List": ["A", "nope", 3]})", "x.json",
                                            engine.templates(), log);
    ASSERT_TRUE(items);
    // Neither the unknown name nor the number 3 gets into the list, yet the good entry before them
    // is kept.
    EXPECT_EQ(items->List.size(), 1u);
    EXPECT_TRUE(log.contains("x.json: List[1]: no template named \"nope\""));
    // Refused as a whole: an array instead of an object, broken JSON, a List that is no array, and
    // no List at all. Each gives null, not an empty list.
    for (const char* bad : {"[]", "{", R"({"List": {}})", "{}"})
        EXPECT_EQ(Tarvok::Runner::ParseItems(bad, "y.json", engine.templates(), log), nullptr)
            << bad;
}

}  // namespace

namespace {

// A moving gate whose path points lie 2e30 apart: every coordinate is a float, but the path's
// length is not. The level check must refuse its record, naming the object.
TEST(TrackLevels, MovingGateWithAPathTooLongForFloatsIsRefused) {
    platform::Engine engine(testing_support::quietConfig());
    Tarvok::Content::LoadGameTemplates(engine, kAssets);
    // Builds a level whose gate moves from x = -1 to the given x. The number is passed as text, so
    // it reaches the parser just as it is written here.
    auto level = [](const char* far) {
        const std::string point =
            R"({"position": {"x": X, "y": 0, "z": 0}, "tangent": {"x": X, "y": 0, "z": 0},
                "tangent2": {"x": X, "y": 0, "z": 0}})";
        auto at = [&](const std::string& x) {
            std::string p = point;
            // Replaces one capital X at a time until none is left. The inserted numbers contain no
            // X, so the loop ends, and the lower-case key "x" is not touched.
            for (size_t k; (k = p.find('X')) != std::string::npos;)
                p.replace(k, 1, x);
            return p;
        };
        nlohmann::json params = {
            {"CanMove", true},
            {"SplinePoints", nlohmann::json::array({nlohmann::json::parse(at("-1")),
                                                    nlohmann::json::parse(at(far))})}};
        // The Money object comes first so that the gate has index 1. A report that gave 0 for
        // every object would then be noticed.
        return nlohmann::json{{"levelObjects",
                               {{{"Object", "Money"}},
                                {{"Object", "MultiplierGate"}, {"ParametersJSON", params.dump()}}}}}
            .dump();
    };
    // The same level with a short path loads without a problem, so the refusals below can come
    // only from the distance.
    auto fine = Tarvok::Tools::LevelEditor::ParseLevel(level("4"), engine);
    EXPECT_TRUE(fine.ok()) << ::testing::PrintToString(fine.describe("fine.json"));

    // Each number still fits in a float, whose largest value is about 3.4028e38, but its square
    // does not: 2e30 squared is 4e60. Both directions and a value close to the limit are tried.
    for (const char* far : {"2e30", "-2e30", "3.4e38"}) {
        SCOPED_TRACE(far);
        auto bad = Tarvok::Tools::LevelEditor::ParseLevel(level(far), engine);
        // The gate gives a single problem, although both the position and the tangents of its far
        // point are huge.
        ASSERT_EQ(bad.problems.size(), 1u);
        EXPECT_EQ(bad.problems[0].objectIndex, 1);
        auto lines = bad.describe("far.json");
        EXPECT_NE(lines[0].find("far.json: object 1: "), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("SplinePoints"), std::string::npos) << lines[0];
    }
}

}  // namespace
