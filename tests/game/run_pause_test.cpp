// The run stands still while the settings are open and once the level is lost; the win panel
// waits a moment on the winning picture and counts the earnings up.
#include <gtest/gtest.h>

#include <string>

#include "content/game.hpp"
#include "content/hud_feel.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/level_manager.hpp"
#include "core/main/ui_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/ui_text.hpp"
#include "run/level_report.hpp"

namespace {

using Tarvok::Main::CORE;

// A whole game on the shipped assets with an in-memory profile. The order of the members matters:
// game is built from options, and e refers into game.
struct RunningLevel : ::testing::Test {
    // Filled by a lambda called on the spot, because game is constructed from it before SetUp
    // could set anything.
    Tarvok::Content::GameOptions options = [] {
        Tarvok::Content::GameOptions o;
        o.assetsDir = std::string(TARVOK_SOURCE_DIR) + "/assets";
        o.profileDir = ":memory:";
        return o;
    }();
    Tarvok::Content::Game game{options};
    platform::Engine& e = game.engine();

    // Runs one frame before the start press, then 30 more (half a second), so each test begins
    // with a level that is already moving.
    void SetUp() override {
        e.log().setEcho(false);
        game.loadGameScene();
        frames(1);
        Tarvok::Run::PressStart(e);
        frames(30);
        ASSERT_TRUE(CORE::DATA && Tarvok::Main::IsInPlay(CORE::DATA->GameState()));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            e.runFrame(1.0f / 60.0f);
    }
    float playerZ() { return CORE::DATA->player->node().position().z; }
};

TEST_F(RunningLevel, SettingsPauseTheRunAndGiveBackTheSpeedItHad) {
    e.time().timeScale = 1.0f;
    const float before = playerZ();
    CORE::UI->ToggleSettings(true);
    // Saving the speed again here would store the paused one, and closing would then leave the run
    // standing.
    CORE::UI->ToggleSettings(true);  // a second open must not lose the speed to give back
    frames(60);
    EXPECT_FLOAT_EQ(playerZ(), before);
    EXPECT_TRUE(CORE::UI->SettingsOpen());
    CORE::UI->ToggleSettings(false);
    EXPECT_FLOAT_EQ(e.time().timeScale, 1.0f);
    frames(30);
    EXPECT_GT(playerZ(), before + 1.0f);
}

TEST_F(RunningLevel, TheRunnerStopsWhenTheLevelIsLost) {
    CORE::LEVELMANAGER->GameOver();
    // Lets the loss take effect before the reference position is read.
    frames(2);
    const float stopped = playerZ();
    frames(60);
    EXPECT_FLOAT_EQ(playerZ(), stopped);
}

TEST_F(RunningLevel, TheWinPanelWaitsOnTheWinningMomentThenCountsTheEarningsUp) {
    // Gives the level known earnings, so that "+37" is the sum that must not appear at once below.
    CORE::DATA->SetMoney(CORE::DATA->Money() + 37);
    CORE::LEVELMANAGER->FinishGame();
    platform::Object* panel = e.scene().find("HUD")->findChild("WinPanel");
    ASSERT_NE(panel, nullptr);
    frames(30);  // half a second: still the winning picture
    EXPECT_FALSE(panel->activeInHierarchy());
    // Brings the wait to 50 frames, about 0.83 seconds, so the panel has to open between 0.5 and
    // 0.83 seconds after the win.
    frames(20);
    ASSERT_TRUE(panel->activeInHierarchy());
    auto* feel = e.scene().findObjectOfType<Tarvok::Content::HudFeel>();
    ASSERT_TRUE(feel && feel->earningsText);
    EXPECT_NE(feel->earningsText->text, "+37") << "counts up rather than showing the sum at once";
    frames(60);
    // By now 110 frames have passed since the win, and the count must have reached the full sum.
    EXPECT_EQ(feel->earningsText->text, "+" + std::to_string(CORE::DATA->totalMoneyFromLevel()));
}

}  // namespace
