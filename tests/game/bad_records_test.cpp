// Level records that name a value their kind does not have: the level file tells each once,
// with the file and the object's index, and the object is built with its template's record.
#include <gtest/gtest.h>

#include <string>

#include "cards/card_sm.hpp"
#include "content/game.hpp"
#include "core/level_editor/level_editor.hpp"
#include "core/level_editor/level_file.hpp"
#include "core/main/core.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "track/card_gate_controller.hpp"
#include "track/cracked_ball_controller.hpp"

namespace {

using Tarvok::Runner::CardGateController;
using Tarvok::Runner::CardSM;
using Tarvok::Runner::CrackedBallController;

// The same string is passed to the reader, to describe() and to the checks, because each problem
// line is expected to contain this path followed by the object's index.
const std::string kFile = TARVOK_SOURCE_DIR "/tests/game/bad_records/bad_records.json";

Tarvok::Content::GameOptions Options() {
    Tarvok::Content::GameOptions o;
    o.assetsDir = std::string(TARVOK_SOURCE_DIR) + "/assets";
    o.profileDir = ":memory:";
    o.autopilot = false;
    return o;
}

}  // namespace

TEST(BadRecords, AreToldOnceByIndexAndBuiltWithTheTemplatesRecord) {
    Tarvok::Content::Game game(Options());
    platform::Engine& e = game.engine();
    e.log().setEcho(false);
    game.loadGameScene();
    e.runFrame(1.0f / 60.0f);

    auto result = Tarvok::Tools::LevelEditor::LoadLevelFile(kFile, e);
    ASSERT_TRUE(result.level);
    const std::vector<std::string> lines = result.describe(kFile);
    struct Told {
        int index;
        const char* key;
    };
    // One entry per bad record, in file order. The size check below comes first because it is an
    // ASSERT: it fails when a record is told twice, and it keeps the loop from indexing past the
    // problems found.
    const Told told[] = {
        {0, "cardType"}, {1, "gateBarMultiplier"}, {2, "gateBarMultiplier"}, {3, "cardType"}};
    ASSERT_EQ(result.problems.size(), std::size(told));
    for (size_t i = 0; i < std::size(told); ++i) {
        EXPECT_EQ(result.problems[i].objectIndex, told[i].index);
        EXPECT_NE(lines[i].find(kFile + ": object " + std::to_string(told[i].index)),
                  std::string::npos)
            << lines[i];
        EXPECT_NE(lines[i].find(told[i].key), std::string::npos) << lines[i];
    }

    // Built, the objects say nothing more and keep their templates' records.
    auto* loader = e.scene().findObjectOfType<Tarvok::Tools::LevelEditor::LevelEditor>();
    ASSERT_NE(loader, nullptr);
    // Emptied after reading, so the check below sees only what building the level writes.
    e.log().clear();
    loader->SetLevelData(result.level);
    loader->LoadData();
    e.runFrame(1.0f / 60.0f);
    EXPECT_FALSE(e.log().contains("object")) << "told once, when the file was read";
    platform::Object& level = *loader->levelParent.get();
    // The first four children are the built objects in record order, so child(0) belongs to object
    // 0. Further children may follow them, hence "at least".
    ASSERT_GE(level.childCount(), 4u);  // and the paths the objects leave in place
    auto* ball = level.child(0).getComponentInChildren<CrackedBallController>();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->Data.cardType, CardSM::CardType::Bigger);
    EXPECT_FLOAT_EQ(ball->Data.value, 0.0f);
    // Objects 1 and 2 had a bad multiplier and object 3 a bad card type, yet all three must show
    // both template values, 4 and Bigger.
    for (size_t i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* gate = level.child(i).getComponentInChildren<CardGateController>();
        ASSERT_NE(gate, nullptr);
        EXPECT_FLOAT_EQ(gate->Data.gateBarMultiplier, 4.0f);
        EXPECT_EQ(gate->Data.cardType, CardSM::CardType::Bigger);
        // Compared as a number, since an enum variable can hold a value that none of its names
        // has. The card has a cardType of its own besides the one in the gate's Data, so both are
        // checked.
        const auto kind = static_cast<int>(gate->card->cardType);
        EXPECT_TRUE(kind >= 0 && kind < CardSM::kCardTypeCount) << kind;
        EXPECT_EQ(gate->card->upgradeNameText->text, "Bigger");
    }
    // CORE is reached through static members that outlive this Game, so it is cleared before the
    // next test builds its own.
    Tarvok::Main::CORE::Clear();
}
