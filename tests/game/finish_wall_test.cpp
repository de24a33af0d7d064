// The finish line as a wall: the whole game (shipped player, track templates and physics) runs
// at one steering position after another across the finish's width, at several frame rates,
// with one gun slot (the narrowest body) and with three full ones; every run ends at the first
// row of capsules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/game.hpp"
#include "core/level_editor/level_file.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/store/settings_store.hpp"
#include "player/player_sm.hpp"
#include "run/level_report.hpp"
#include "track/finish.hpp"

namespace {

using Tarvok::Main::GameStates;

// Capsules far too strong for the bullets, so only the wall can stop the player.
constexpr const char* kLevel = R"({"levelObjects": [{"Object": "Finish",
    "ParametersJSON": {"Length": 3, "InitialPosition": 15, "InitialHP": 100000}}]})";

struct RunEnd {
    GameStates state;
    float z;  // the player's z in the finish's frame
};

RunEnd RunAt(Tarvok::Content::Game& game, float fps, float x, int cells) {
    platform::Engine& e = game.engine();
    const float dt = 1.0f / fps;
    e.store().setInt("LastLevel", 0);
    game.loadGameScene();
    e.runFrame(dt);
    auto* player = e.scene().findObjectOfType<Tarvok::Runner::PlayerSM>();
    auto* finish = e.scene().findObjectOfType<Tarvok::Runner::Finish>();
    if (player == nullptr || finish == nullptr) return {GameStates::PreGame, 0.0f};
    Tarvok::Run::PressStart(e);
    for (int i = 0; i < cells; ++i)
        player->NewGrid();
    e.runFrame(dt);
    platform::Vec3 p = player->node().localPosition();
    p.x = std::clamp(x, -player->swipeClamp, player->swipeClamp);
    player->node().setLocalPosition(p);
    auto* data = Tarvok::Main::CORE::DATA.get();
    const double start = e.time().time;
    while (data && Tarvok::Main::IsInPlay(data->GameState()) && e.time().time - start < 10.0)
        e.runFrame(dt);
    return {data ? data->GameState() : GameStates::PreGame,
            finish->node().inverseTransformPoint(player->node().position()).z};
}

TEST(FinishWall, EverySteeringPositionAcrossTheFinishEndsAtTheFirstRow) {
    Tarvok::Content::GameOptions o;
    o.assetsDir = std::string(TARVOK_SOURCE_DIR) + "/assets";
    o.profileDir = ":memory:";
    o.autopilot = false;  // the player runs straight on where it was put
    Tarvok::Content::Game game(o);
    platform::Engine& e = game.engine();
    e.log().setEcho(false);
    auto parsed = Tarvok::Tools::LevelEditor::ParseLevel(kLevel, e);
    ASSERT_TRUE(parsed.ok());
    parsed.level->setPath("Levels/Level 0");
    e.templates().addAsset("Levels/Level 0", parsed.level);

    for (int cells : {0, 12}) {  // one slot and no cell; three slots with every cell open
        for (float fps : {25.0f, 30.0f, 32.0f, 35.0f, 60.0f, 120.0f}) {
            // Every tenth of a unit across the clamp (2.6 at one slot, 2.0 at three).
            for (int i = -26; i <= 26; ++i) {
                const float x = 0.1f * static_cast<float>(i);
                SCOPED_TRACE("cells " + std::to_string(cells) + ", fps " + std::to_string(fps) +
                             ", x " + std::to_string(x));
                RunEnd end = RunAt(game, fps, x, cells);
                ASSERT_EQ(end.state, GameStates::Win);
                EXPECT_LT(end.z, 15.0f);  // stopped by the first row, not beyond it
            }
        }
    }
}

}  // namespace
