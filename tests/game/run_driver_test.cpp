// The one run driver behind the window, the screenshot, the headless run, the replay and the
// movement kit: the debug values before the scene, the start tap, the actions once in play,
// the frame budget, and control handed back at the end of a level.
#include <gtest/gtest.h>

#include "content/game.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/store/settings_store.hpp"
#include "run/run_driver.hpp"

namespace {

using Tarvok::Content::Game;
using Tarvok::Content::GameOptions;
using Tarvok::Main::CORE;
using Tarvok::Main::GameStates;
using Tarvok::Run::RunDriver;
using Tarvok::Run::RunPlan;

GameOptions Options() {
    GameOptions o;
    o.assetsDir = std::string(TARVOK_SOURCE_DIR) + "/assets";
    o.profileDir = ":memory:";
    o.seed = 7;
    return o;
}

// Free-running frames (a window's): the value picks the level before the scene reads it, the
// tap after the first frame starts it, the action ends it once in play, the budget stops the
// run, and the command that names nothing is reported.
TEST(RunDriver, FreeFramesTapActAndStopOnTheBudget) {
    for (bool tap : {false, true}) {
        Game game(Options());
        game.engine().log().setEcho(false);
        RunPlan plan;
        plan.debug = {"Set Level/LastLevel=4", "Level Manager/FinishGame", "Set Level/Nope=1"};
        plan.tapStart = tap;
        plan.frames = 30;
        int before = 0;
        plan.beforeFrame = [&](platform::Engine&) { return ++before > 0; };
        RunDriver run(game, plan);
        run.begin();
        while (run.frame()) {
        }
        EXPECT_EQ(run.framesRun(), 30);
        EXPECT_EQ(before, 30);
        EXPECT_FALSE(run.frame());
        const auto errors = run.takeErrors();
        ASSERT_EQ(errors.size(), 1u) << tap;
        EXPECT_NE(errors[0].find("Set Level/Nope=1"), std::string::npos) << errors[0];
        ASSERT_NE(CORE::DATA.get(), nullptr);
        // Without the tap the level waits on its start screen and the action never runs.
        EXPECT_EQ(CORE::DATA->GameState(), tap ? GameStates::Win : GameStates::PreGame) << tap;
        EXPECT_EQ(CORE::DATA->LastLevel(), tap ? 5 : 4) << tap;
    }
}

// A level played through the driver comes back to its caller with its line; the hook before
// the start tap sees the level built and not yet in play (where an editor puts the player),
// and a frame source that closes ends the run without a line.
TEST(RunDriver, PlayedLevelReturnsAndTheHookRunsBeforeTheTap) {
    Game game(Options());
    game.engine().log().setEcho(false);
    RunPlan plan;
    plan.debug = {"Level Manager/FinishGame"};
    plan.level.frameSeconds = 1.0f / 30.0f;
    int hooked = 0;
    bool inPlayAtHook = true;
    plan.level.beforeStart = [&](platform::Engine&) {
        ++hooked;
        inPlayAtHook = Tarvok::Run::LevelInPlay();
    };
    int stepped = 0;
    plan.level.step = [&](platform::Engine& e, float dt) {
        ++stepped;
        e.runFrame(dt);
    };
    RunDriver run(game, plan);
    run.begin();
    const Tarvok::Run::LevelRun level = run.playLevel(1);
    EXPECT_TRUE(level.built);
    EXPECT_EQ(level.line["result"], "Win");
    EXPECT_EQ(hooked, 1);
    EXPECT_FALSE(inPlayAtHook);
    EXPECT_EQ(run.framesRun(), stepped);
    EXPECT_GT(stepped, 1);

    RunPlan closing;
    closing.beforeFrame = [](platform::Engine&) { return false; };
    RunDriver closed(game, closing);
    closed.begin();
    EXPECT_FALSE(closed.frame());
    EXPECT_TRUE(closed.over());
    EXPECT_EQ(closed.framesRun(), 0);
}

}  // namespace
