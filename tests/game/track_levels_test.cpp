// The shipped levels against the track's templates: every file loads without a problem and
// holds what a level needs, from easy to hard.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "content/track/track_templates.hpp"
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

namespace {

using Tarvok::Runner::Finish;
using Tarvok::Runner::MultiplierGate;

const std::string kAssets = std::string(TARVOK_SOURCE_DIR) + "/assets";

struct Summary {
    std::map<std::string, int> kinds;
    int negativeGates = 0, boardedGates = 0, pairedGates = 0;
    int standingEnemies = 0, runningEnemies = 0;
    float finishZ = 0.0f;
    int firstRowHP = 0;
};

Summary Summarise(const Tarvok::Tools::LevelEditor::LevelData& level) {
    Summary s;
    std::map<float, int> gatesAtZ;
    for (const auto& lo : level.levelObjects) {
        ++s.kinds[lo.templateName];
        if (lo.templateName == "MultiplierGate") {
            MultiplierGate g;
            EXPECT_EQ(g.LoadParameters(lo.ParametersJSON), "");
            s.negativeGates += g.Data.value < 0;
            s.boardedGates += g.Data.HP > 0;
            ++gatesAtZ[lo.RootTransfrom.LocalPosition.z];
        }
        if (lo.templateName == "Enemy") {
            Tarvok::Runner::EnemyController e;
            EXPECT_EQ(e.LoadParameters(lo.ParametersJSON), "");
            EXPECT_GT(e.Data.Health, 0.0f);
            (e.Data.CanMove ? s.runningEnemies : s.standingEnemies) += 1;
        }
        if (lo.templateName == "Finish") {
            Finish f;
            EXPECT_EQ(f.LoadParameters(lo.ParametersJSON), "");
            s.finishZ = lo.RootTransfrom.LocalPosition.z;
            s.firstRowHP = f.Data.InitialHP;
        }
    }
    for (auto& [z, n] : gatesAtZ)
        s.pairedGates += n >= 2;
    return s;
}

TEST(TrackLevels, EightLevelsLoadCleanlyAndGetHarder) {
    platform::EngineConfig c;
    c.echoLog = false;
    platform::Engine engine(c);
    Tarvok::Content::RegisterTrackTemplates(engine, kAssets);
    auto variants = engine.templates().loadAsset<Tarvok::Runner::Items>("Items/GateVariants");
    ASSERT_TRUE(variants);
    EXPECT_EQ(variants->List.size(), 2u);

    float lastFinish = 0.0f;
    int lastHP = 0;
    int levelsWithEnemies = 0, standing = 0, running = 0;
    for (int n = 0; n < 8; ++n) {
        const std::string file = kAssets + "/levels/Level " + std::to_string(n) + ".json";
        auto result = Tarvok::Tools::LevelEditor::LoadLevelFile(file, engine);
        ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.describe(file));
        Summary s = Summarise(*result.level);
        for (const char* kind : {"MultiplierGate", "Obstacle", "Money", "SpeedModifier"})
            EXPECT_GT(s.kinds[kind], 0) << file << " has no " << kind;
        EXPECT_EQ(s.kinds["Finish"], 1) << file;
        EXPECT_GT(s.negativeGates, 0) << file;
        EXPECT_GT(s.boardedGates, 0) << file;
        EXPECT_GT(s.pairedGates, 0) << file;
        EXPECT_GE(s.finishZ, lastFinish) << file;
        EXPECT_GT(s.firstRowHP, lastHP) << file;
        lastFinish = s.finishZ;
        lastHP = s.firstRowHP;
        levelsWithEnemies += s.standingEnemies + s.runningEnemies > 0;
        standing += s.standingEnemies;
        running += s.runningEnemies;
    }
    // Enemies on most levels, some waiting and some running at the player.
    EXPECT_GE(levelsWithEnemies, 4);
    EXPECT_GE(standing, 4);
    EXPECT_GE(running, 4);
    EXPECT_FALSE(std::filesystem::exists(kAssets + "/levels/Level 8.json"));
}

// Whichever model the remote configuration picks, a hit flashes that model's panel. With the
// second variant the flash used to point at the first one, destroyed at the start.
TEST(TrackLevels, EveryGateVariantFlashesItsOwnPanel) {
    for (int variant : {0, 1}) {
        platform::EngineConfig c;
        c.echoLog = false;
        platform::Engine engine(c);
        Tarvok::Content::RegisterTrackTemplates(engine, kAssets);
        engine.remoteConfig().loadText("{\"GateVariant\": " + std::to_string(variant) + "}");
        engine.scene().createObject("GameData").addComponent<Tarvok::Main::GameData>();
        platform::Object* tpl = engine.templates().find("MultiplierGate");
        ASSERT_NE(tpl, nullptr);
        auto& gate = *engine.scene().instantiate(*tpl).getComponent<MultiplierGate>();
        engine.runFrame(1.0f / 60.0f);
        platform::Object& shown = gate.GateContainer->child(0);
        EXPECT_EQ(shown.name(), "Gate Variant " + std::to_string(variant));
        ASSERT_TRUE(gate.onBulletHitMMF);
        int flashes = 0;
        for (const platform::FeedbackStep& step : gate.onBulletHitMMF->steps) {
            if (step.kind != platform::FeedbackKind::FlashColor) continue;
            ++flashes;
            ASSERT_TRUE(step.renderer) << variant;
            EXPECT_TRUE(step.renderer->object().isChildOf(shown)) << variant;
        }
        EXPECT_EQ(flashes, 1);
        gate.onBulletHitMMF->play();
        engine.runFrame(1.0f / 60.0f);
        EXPECT_FALSE(engine.log().contains("no renderer to flash")) << variant;
        Tarvok::Main::CORE::Clear();
    }
}

// What `tarvok level check` reports of the track's records: a Type that names no gate type
// (it showed as "FIRERATE" and raised nothing) and keys no record reads (the obstacle's key is
// "HP"), each under its object's index in the file.
TEST(TrackLevels, CheckReportsUnnamedTypesAndUnknownKeys) {
    platform::EngineConfig c;
    c.echoLog = false;
    platform::Engine engine(c);
    Tarvok::Content::RegisterTrackTemplates(engine, kAssets);
    auto r = Tarvok::Tools::LevelEditor::ParseLevel(R"({"levelObjects": [
        {"Object": "MultiplierGate", "ParametersJSON": {"Type": 2, "value": 3}},
        {"Object": "MultiplierGate", "ParametersJSON": {"Type": 7, "value": 3}},
        {"Object": "Obstacle", "ParametersJSON": {"hp": 3}},
        {"Object": "Obstacle", "ParametersJSON": {"HP": 3}},
        {"Object": "MultiplierGate", "ParametersJSON": {"value": 1, "SplinePoints": [{"positon": {}}]}}
    ]})",
                                                    engine);
    ASSERT_TRUE(r.level);
    EXPECT_EQ(r.level->levelObjects.size(), 5u) << "each object still loads";
    EXPECT_EQ(
        r.describe("L.json"),
        (std::vector<std::string>{
            R"(L.json: object 1: ParametersJSON of "MultiplierGate": Type: 7 names no value (0 to 2))",
            R"(L.json: object 2: ParametersJSON of "Obstacle": hp: unknown key (the key is "HP"))",
            R"(L.json: object 4: ParametersJSON of "MultiplierGate": SplinePoints[0].positon: unknown key)"}));
}

TEST(TrackLevels, ItemsRefuseBadTextAndSkipUnknownNames) {
    platform::EngineConfig c;
    c.echoLog = false;
    platform::Engine engine(c);
    engine.templates().create("A");
    auto& log = engine.log();
    auto items = Tarvok::Runner::ParseItems(R"({"List": ["A", "nope", 3]})", "x.json",
                                            engine.templates(), log);
    ASSERT_TRUE(items);
    EXPECT_EQ(items->List.size(), 1u);
    EXPECT_TRUE(log.contains("x.json: List[1]: no template named \"nope\""));
    for (const char* bad : {"[]", "{", R"({"List": {}})", "{}"})
        EXPECT_EQ(Tarvok::Runner::ParseItems(bad, "y.json", engine.templates(), log), nullptr)
            << bad;
}

}  // namespace

namespace {

// A moving gate whose path points lie 2e30 apart: every coordinate is a float, but the path's
// length is not. The level check must refuse its record, naming the object.
TEST(TrackLevels, MovingGateWithAPathTooLongForFloatsIsRefused) {
    platform::EngineConfig c;
    c.echoLog = false;
    platform::Engine engine(c);
    Tarvok::Content::RegisterTrackTemplates(engine, kAssets);
    auto level = [](const char* far) {
        const std::string point =
            R"({"position": {"x": X, "y": 0, "z": 0}, "tangent": {"x": X, "y": 0, "z": 0},
                "tangent2": {"x": X, "y": 0, "z": 0}})";
        auto at = [&](const std::string& x) {
            std::string p = point;
            for (size_t k; (k = p.find('X')) != std::string::npos;)
                p.replace(k, 1, x);
            return p;
        };
        nlohmann::json params = {
            {"CanMove", true},
            {"SplinePoints", nlohmann::json::array({nlohmann::json::parse(at("-1")),
                                                    nlohmann::json::parse(at(far))})}};
        return nlohmann::json{{"levelObjects",
                               {{{"Object", "Money"}},
                                {{"Object", "MultiplierGate"}, {"ParametersJSON", params.dump()}}}}}
            .dump();
    };
    auto fine = Tarvok::Tools::LevelEditor::ParseLevel(level("4"), engine);
    EXPECT_TRUE(fine.ok()) << ::testing::PrintToString(fine.describe("fine.json"));

    for (const char* far : {"2e30", "-2e30", "3.4e38"}) {
        SCOPED_TRACE(far);
        auto bad = Tarvok::Tools::LevelEditor::ParseLevel(level(far), engine);
        ASSERT_EQ(bad.problems.size(), 1u);
        EXPECT_EQ(bad.problems[0].objectIndex, 1);
        auto lines = bad.describe("far.json");
        EXPECT_NE(lines[0].find("far.json: object 1: "), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("SplinePoints"), std::string::npos) << lines[0];
    }
}

}  // namespace
