// Whole levels through the headless runner, on the shipped assets: a level plays the same
// whatever ran before it in the process, and start-up debug values reach the first level.
#include <gtest/gtest.h>

#include <cstdint>

#include "content/game.hpp"
#include "core/main/core.hpp"
#include "core/main/ui_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/json/json_text.hpp"
#include "platform/store/settings_store.hpp"
#include "run/level_run.hpp"

namespace {

using Tarvok::Content::Game;
using Tarvok::Content::GameOptions;
using Tarvok::Main::CORE;
using Tarvok::Run::LevelRunOptions;
using Tarvok::Run::PlayLevel;

GameOptions Options() {
    GameOptions o;
    o.assetsDir = std::string(TARVOK_SOURCE_DIR) + "/assets";
    o.profileDir = ":memory:";
    o.seed = 7;
    return o;
}

// Reloads the game scene as the result panel's button does; `between` runs before the load.
template <class F>
void NextLevel(platform::Engine& e, float dt, F&& between) {
    if (auto* ui = CORE::UI.get()) ui->ResetGame();
    between();
    e.runFrame(dt);
}

// Level 0 on a fresh store, eight other levels, then level 0 on a fresh store again: the two
// lines agree byte for byte but for the ordinal. Contacts delivered by slot numbers left over
// from earlier scenes made the tenth play differ.
TEST(LevelRun, TheSameLevelFirstAndTenthGivesTheSameLine) {
    for (float fps : {30.0f, 60.0f}) {
        Game game(Options());
        platform::Engine& e = game.engine();
        e.log().setEcho(false);
        game.loadGameScene();
        LevelRunOptions run;
        run.frameSeconds = 1.0f / fps;
        run.seed = 7;
        run.maxSeconds = 60.0;
        Tarvok::Run::FrameBudget frames;
        std::string first, tenth;
        for (int played = 1; played <= 10; ++played) {
            if (played > 1)
                NextLevel(e, run.frameSeconds, [&] {
                    if (played == 10) e.store().deleteAll();  // as fresh as for the first
                });
            auto line = PlayLevel(e, played, run, frames).line;
            ASSERT_TRUE(line.contains("result")) << played;
            line.erase("level");
            if (played == 1) first = platform::dumpJsonLine(line);
            if (played == 10) tenth = platform::dumpJsonLine(line);
        }
        EXPECT_EQ(tenth, first) << fps << " fps";
        EXPECT_EQ(first.rfind("{\"level_number\":1,\"seed\":7,", 0), 0u) << first;
        EXPECT_NE(first.find(",\"index\":0,"), std::string::npos) << first;
    }
}

// A value written with --debug before the scene starts picks the first level; an action waits
// for the level to be in play. Applied after the start tap, the value only reached the next run.
TEST(LevelRun, DebugValuesApplyBeforeTheSceneAndActionsInPlay) {
    Game game(Options());
    platform::Engine& e = game.engine();
    e.log().setEcho(false);
    auto debug = Tarvok::Run::SplitDebugCommands(
        {"Set Level/LastLevel=4", "Level Manager/FinishGame", "Settings/Money=5"});
    EXPECT_EQ(debug.values,
              (std::vector<std::string>{"Set Level/LastLevel=4", "Settings/Money=5"}));
    EXPECT_EQ(debug.actions, (std::vector<std::string>{"Level Manager/FinishGame"}));
    EXPECT_TRUE(Tarvok::Run::ApplyDebugCommands(e, debug.values).empty());
    game.loadGameScene();
    LevelRunOptions run;
    run.actions = debug.actions;
    Tarvok::Run::FrameBudget frames;
    auto level = PlayLevel(e, 1, run, frames);
    EXPECT_TRUE(level.errors.empty());
    EXPECT_EQ(level.line["level_number"], 5);
    EXPECT_EQ(level.line["index"], 4);
    EXPECT_EQ(level.line["result"], "Win");
    EXPECT_EQ(level.line["money_start"], 5);  // less than any upgrade: nothing bought
    EXPECT_EQ(e.store().getInt("LastLevel"), 5);
    // A command that names nothing is reported, not dropped in silence.
    EXPECT_EQ(Tarvok::Run::ApplyDebugCommands(e, {"Set Level/Nope=1"}).size(), 1u);
}

}  // namespace
