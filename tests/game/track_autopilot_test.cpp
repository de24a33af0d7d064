// The autopilot: its choice of lane, and whole levels played through the finger input.
#include <gtest/gtest.h>

#include "autopilot/autopilot.hpp"
#include "autopilot/lane_choice.hpp"
#include "content/game.hpp"
#include "content/game_templates.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/level_manager.hpp"
#include "core/main/ui_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_sm.hpp"
#include "run/level_report.hpp"
#include "track/track_stats.hpp"

namespace {

using Tarvok::Autopilot::ChooseLane;
using Kind = Tarvok::Autopilot::TrackThing::Kind;
using Tarvok::Autopilot::TrackThing;

// The calls pass the player's x and z, its half width, the two clamp limits and the things on the
// track; a thing gives its kind, x, half width, z and value. With nothing to weigh, the answer is
// the current x held within the limits, so 1 stays 1 and 5 becomes 3.
TEST(LaneChoice, StaysPutWithNothingAheadAndWithinTheClamp) {
    EXPECT_EQ(ChooseLane(1.0f, 0, 0.5f, -3, 3, {}), 1.0f);
    EXPECT_EQ(ChooseLane(5.0f, 0, 0.5f, -3, 3, {}), 3.0f);
    // Things behind the player or beyond the look-ahead do not count.
    std::vector<TrackThing> far = {{Kind::Gate, -1.5f, 1.4f, 60, 20},
                                   {Kind::Obstacle, 1, 0.8f, -5, 0}};
    EXPECT_EQ(ChooseLane(1.0f, 0, 0.5f, -3, 3, far), 1.0f);
}

TEST(LaneChoice, TakesTheBetterGateOfAPairAndAvoidsNegativeOnes) {
    std::vector<TrackThing> pair = {{Kind::Gate, -1.5f, 1.4f, 20, 12},
                                    {Kind::Gate, 1.5f, 1.4f, 20, -6}};
    // The player starts in front of the gate worth -6 and must cross to the one worth 12. The
    // bounds accept an x within 1 of that gate's centre at -1.5.
    float x = ChooseLane(1.5f, 0, 0.5f, -3, 3, pair);
    EXPECT_LT(x, -0.5f);
    EXPECT_GT(x, -2.5f);
    std::vector<TrackThing> negative = {{Kind::Gate, 0.0f, 1.4f, 15, -8}};
    EXPECT_GT(std::abs(ChooseLane(0.0f, 0, 0.5f, -3, 3, negative)), 1.8f);
}

TEST(LaneChoice, NeverRunsIntoAnObstacleEvenForAGoodGate) {
    std::vector<TrackThing> things = {{Kind::Obstacle, 0.0f, 0.8f, 10, 0},
                                      {Kind::Gate, 0.0f, 1.4f, 14, 30}};
    float x = ChooseLane(0.0f, 0, 0.5f, -3, 3, things);
    // Clearing an obstacle takes its half width plus the player's, 0.8 + 0.5 = 1.3 to either side,
    // whatever the gate behind it is worth.
    EXPECT_GE(std::abs(x), 0.8f + 0.5f);
    std::vector<TrackThing> wall = {{Kind::Obstacle, -2, 0.8f, 10, 0},
                                    {Kind::Obstacle, 0, 0.8f, 10, 0}};
    // The obstacles cover -2.8 to -1.2 and -0.8 to 0.8. The gap of 0.4 is too narrow for a player
    // 1 wide, and passing on the left would need x = -3.3, beyond the clamp at -3, so the way
    // round is on the right.
    EXPECT_GT(ChooseLane(-2.0f, 0, 0.5f, -3, 3, wall), 1.4f);
}

// Plays levels in a row on a fresh in-memory profile, as the headless run does.
struct PlayedLevel {
    Tarvok::Main::GameStates result;
    int32_t money, lastLevel, topples, hits;
    float seconds;
};

// One game plays all the levels, so money and the last level carry over from one record to the
// next.
std::vector<PlayedLevel> PlayLevels(int count) {
    Tarvok::Content::GameOptions o;
    o.assetsDir = std::string(TARVOK_SOURCE_DIR) + "/assets";
    o.profileDir = ":memory:";
    Tarvok::Content::Game game(o);
    platform::Engine& e = game.engine();
    e.log().setEcho(false);
    Tarvok::Content::LoadGameTemplates(e, o.assetsDir);
    game.loadGameScene();
    std::vector<PlayedLevel> out;
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < count; ++i) {
        if (!e.scene().findObjectOfType<Tarvok::Autopilot::Autopilot>())
            e.scene().createObject("Autopilot").addComponent<Tarvok::Autopilot::Autopilot>();
        e.runFrame(dt);
        Tarvok::Run::PressStart(e);
        const double start = e.time().time;
        auto* data = Tarvok::Main::CORE::DATA.get();
        // The cap is 300 s of game time, 18,000 frames at this dt. A level that never ends leaves
        // the loop still in play, and its record is then no win.
        while (data && Tarvok::Main::IsInPlay(data->GameState()) && e.time().time - start < 300)
            e.runFrame(dt);
        auto* stats = Tarvok::Runner::TrackStats::Find(e.scene());
        // Missing data or stats become Fail and -1, which the test's expectations reject, so such
        // a run fails without reading a null pointer.
        out.push_back({data ? data->GameState() : Tarvok::Main::GameStates::Fail,
                       data ? data->Money() : -1, data ? data->LastLevel() : -1,
                       stats ? stats->obstacleTopples : -1, stats ? stats->hits : -1,
                       static_cast<float>(e.time().time - start)});
        if (auto* ui = Tarvok::Main::CORE::UI.get()) ui->ResetGame();
        e.runFrame(dt);
    }
    return out;
}

TEST(Autopilot, WinsTheFirstLevelsThroughTheFingerAlone) {
    auto played = PlayLevels(2);
    ASSERT_EQ(played.size(), 2u);
    for (size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i].result, Tarvok::Main::GameStates::Win) << "level " << i;
        EXPECT_EQ(played[i].lastLevel, static_cast<int>(i) + 1);
        EXPECT_EQ(played[i].topples, 0) << "level " << i;
        EXPECT_GT(played[i].hits, 0) << "level " << i;
    }
    EXPECT_GE(played[1].money, played[0].money);  // money only grows
}

}  // namespace
