// The player: fire multipliers, running and steering, toppling, the placement area and the end.
#include <gtest/gtest.h>

#include <cmath>

#include "core/main/level_manager.hpp"
#include "core/main/ui_manager.hpp"
#include "player/player_states.hpp"
#include "weapon_fixture.hpp"

using namespace weapon_test;
using Tarvok::Tools::Runner::Move;

namespace {

// Puts the player straight into Move with shooting on, without a LevelManager. PlayerLevelStart
// checks that the level start list leads to the same two results.
void StartRunning(WeaponScene& s) {
    s.player->ChangeState(std::make_shared<Move>(*s.player));
    s.player->ToggleShooting(true);
}

}  // namespace

// Bonuses add up first and are then divided by 50, on top of the stored base: 1.2 + (10 + 25) / 50
// = 1.9.
TEST(PlayerMultipliers, StoredValuePlusGateBonusesOverFifty) {
    WeaponScene s;
    // Written before the first frame, so the value is already in the store when the player starts.
    s.e.store().setFloat("Fire Rate", 1.2f);
    s.frames(1);
    s.player->IncreaseFireRate(10);
    s.player->IncreaseFireRate(25);
    EXPECT_NEAR(s.player->fireRateMultiplier(), 1.9f, 1e-5f);

    // The bonus sum is now 10 + 25 - 100 = -65, so the multiplier is 1.2 - 1.3 = -0.1. Code that
    // uses it has to expect zero and negative values.
    s.player->IncreaseFireRate(-100);  // a negative gate lowers it, with no floor
    EXPECT_NEAR(s.player->fireRateMultiplier(), -0.1f, 1e-5f);

    // Nothing stored: the base is 1. The range bonus is kept apart.
    EXPECT_NEAR(s.player->fireRangeMultiplier(), 1.0f, 1e-6f);
    // 5 / 50 = 0.1 on the base of 1. The -65 gathered for the fire rate must not show up here.
    s.player->IncreaseFireRange(5);
    EXPECT_NEAR(s.player->fireRangeMultiplier(), 1.1f, 1e-6f);
}

// Ten frames of 0.1 s at speed 5 cover 5 units. The same speed moves nothing before a state is set
// or after Die, so motion depends on the state and not on speed alone. Die also switches the
// shooter off.
TEST(PlayerRunning, MovesForwardOnlyWhileInMove) {
    WeaponScene s;
    s.player->speed = 5.0f;
    s.frames(5, 0.1f);
    EXPECT_FLOAT_EQ(s.playerObject->node().position().z, 0.0f);  // no state before the start
    StartRunning(s);
    s.frames(10, 0.1f);
    EXPECT_NEAR(s.playerObject->node().position().z, 5.0f, 1e-4f);
    s.player->Die();
    s.frames(10, 0.1f);
    EXPECT_NEAR(s.playerObject->node().position().z, 5.0f, 1e-4f);
    EXPECT_EQ(s.player->CurrentStateName(), "Die");
    EXPECT_FALSE(s.shooter(0).canShoot);
}

TEST(PlayerSteering, FingerPixelsTimesFrameTimeWithinTheClamp) {
    WeaponScene s;
    const float dt = 1.0f / 60.0f;
    s.frames(1, dt);
    StartRunning(s);
    // Set by hand to the one-slot limit, so the bounds checked below don't depend on the scene's
    // gun layout.
    s.player->swipeClamp = 2.6f;
    auto& input = s.e.input();
    auto x = [&] { return s.playerObject->node().localPosition().x; };

    input.pushFingerDown(0, {100, 500});
    s.frames(1, dt);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    // 60 px * 1/60 s = 1 unit. The finger also moves 30 px vertically, which must leave y at 0.
    input.pushFingerMove(0, {160, 530});  // 60 px in one frame at 60 fps: one unit sideways
    s.frames(1, dt);
    EXPECT_NEAR(x(), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(s.playerObject->node().localPosition().y, 0.0f);
    s.frames(3, dt);  // a finger that does not move changes nothing
    EXPECT_NEAR(x(), 1.0f, 1e-4f);

    // Putting a finger down only sets its starting point. Each finger then moves 30 px, together
    // 60 px or one more unit, taking x from 1 to 2.
    input.pushFingerDown(1, {300, 500});  // two fingers add their movements
    s.frames(1, dt);
    input.pushFingerMove(0, {190, 530});
    input.pushFingerMove(1, {330, 500});
    s.frames(1, dt);
    EXPECT_NEAR(x(), 2.0f, 1e-4f);

    // 1000 px would be about 16.7 units, so the position is cut to the clamp. The next move, far
    // to the left, checks the other side in the same way.
    input.pushFingerMove(0, {1190, 530});  // far past the clamp: stops exactly on it
    s.frames(1, dt);
    EXPECT_FLOAT_EQ(x(), 2.6f);
    input.pushFingerMove(0, {-5000, 530});
    s.frames(1, dt);
    EXPECT_FLOAT_EQ(x(), -2.6f);

    s.player->ChangeState(std::make_shared<Tarvok::Tools::Runner::Idle>(*s.player));
    // 20 frames are about 0.33 s, just longer than the 0.3 s the centring takes.
    s.frames(20, dt);  // centred, and no longer steered
    // This finger moves 1000 px to the right, which would push x back to the clamp if Idle still
    // steered.
    input.pushFingerMove(0, {-4000, 530});
    s.frames(1, dt);
    EXPECT_NEAR(x(), 0.0f, 1e-5f);
}

TEST(PlayerSteering, ANonFiniteFingerPositionNeverReachesThePlayer) {
    // Whatever feeds the fingers (a script, a window, a remote test), a nan or an infinity
    // moves nothing, and the finger steers again once it reads sound positions.
    for (float bad : {NAN, INFINITY, -INFINITY}) {
        SCOPED_TRACE(bad);
        WeaponScene s;
        const float dt = 1.0f / 60.0f;
        s.frames(1, dt);
        StartRunning(s);
        auto& input = s.e.input();
        const platform::Node& node = s.playerObject->node();
        input.pushFingerDown(0, {100, 500});
        input.pushFingerMove(0, {130, 500});
        s.frames(1, dt);
        const float x = node.localPosition().x;
        input.pushFingerMove(0, {bad, 500});
        s.frames(1, dt);
        input.pushFingerMove(0, {100, bad});
        s.frames(1, dt);
        input.pushFingerMove(0, {100, 500});  // the movement from the bad reading is bad too
        s.frames(1, dt);
        EXPECT_FLOAT_EQ(node.localPosition().x, x);
        input.pushFingerMove(0, {160, 500});
        s.frames(10, dt);
        EXPECT_NEAR(node.localPosition().x, x + 1.0f, 1e-4f);
        EXPECT_TRUE(std::isfinite(node.position().z));
        EXPECT_GT(node.position().z, 0.0f);
    }
}

// The speed climbs evenly from -initSpeed to +initSpeed in one second. With initSpeed 4 that is 8
// units per second gained each second, so it passes 0 at half time.
TEST(PlayerTopple, ThrownBackAndRecoversInOneSecondRestartingOnASecondHit) {
    WeaponScene s;
    // Must come before the first frame, because initSpeed is taken from speed at the start.
    s.player->speed = 4.0f;
    s.frames(1);  // start: initSpeed = 4
    StartRunning(s);
    s.player->Topple();
    EXPECT_FLOAT_EQ(s.player->speed, -4.0f);
    s.frames(5, 0.1f);  // t = 0.5: speed 0
    EXPECT_NEAR(s.player->speed, 0.0f, 1e-4f);

    s.player->Topple();  // restarts from -initSpeed, not continuing the first
    EXPECT_FLOAT_EQ(s.player->speed, -4.0f);
    s.frames(3, 0.1f);
    // 0.3 s after the restart: -4 + 0.3 * 8 = -1.6. Had the first topple gone on, the speed would
    // be positive by now.
    EXPECT_NEAR(s.player->speed, -4.0f + 0.3f * 8.0f, 1e-4f);

    s.player->speed = 12.0f;  // a speed zone in between is overwritten by the knock-back
    // With the 0.3 s before, 1.2 s have passed since the second hit, so the recovery is complete
    // and the 12 is gone.
    s.frames(9, 0.1f);
    EXPECT_FLOAT_EQ(s.player->speed, 4.0f);  // ends at initSpeed
    s.frames(3, 0.1f);
    EXPECT_FLOAT_EQ(s.player->speed, 4.0f);
}

TEST(PlayerPlacementArea, IdleSwitchesEverythingOffAndCompleteSwitchesItBack) {
    WeaponScene s;
    auto& ui = s.e.scene().createObject("HUD").addComponent<Tarvok::Main::UIManager>();
    Object& button = s.e.scene().createObject("Complete");
    Object& bar = s.e.scene().createObject("Bar");
    ui.completeButton = &button;
    ui.slider = &bar;
    Object& camera = s.e.scene().createObject("Placement Camera");
    Object& catcher = s.e.scene().createObject("Catcher");
    s.player->placementCamera = &camera;
    s.player->projectileCatcher = &catcher;
    s.frames(1);
    // Button and camera start hidden, otherwise the checks that Idle shows them would pass without
    // it doing anything.
    button.setActive(false);
    camera.setActive(false);
    s.play();
    StartRunning(s);
    s.playerObject->node().setLocalPosition({1.5f, 0, 3});

    // Clearing the log first ties the "Idle State" entry to this change of state.
    s.e.log().clear();
    s.player->ChangeState(std::make_shared<Tarvok::Tools::Runner::Idle>(*s.player));
    EXPECT_TRUE(s.e.log().contains("Idle State"));
    EXPECT_FALSE(s.shooter(0).canShoot);
    EXPECT_FALSE(s.player->playerCollider->enabled());
    EXPECT_TRUE(camera.activeSelf());
    EXPECT_TRUE(button.activeSelf());
    EXPECT_FALSE(bar.activeSelf());
    // 0.5 s in all, enough for the 0.3 s glide from x = 1.5 to the centre. z stays at 3, since
    // Idle doesn't run forward.
    s.frames(10, 0.05f);
    EXPECT_NEAR(s.playerObject->node().localPosition().x, 0.0f, 1e-5f);  // centred in 0.3 s
    EXPECT_NEAR(s.playerObject->node().localPosition().z, 3.0f, 1e-5f);  // and standing

    s.player->CompleteSecondArea();
    EXPECT_EQ(s.player->CurrentStateName(), "Move");
    EXPECT_FALSE(catcher.activeSelf());
    EXPECT_TRUE(s.shooter(0).canShoot);
    EXPECT_TRUE(s.player->playerCollider->enabled());
    EXPECT_FALSE(camera.activeSelf());
    EXPECT_FALSE(button.activeSelf());
    EXPECT_TRUE(bar.activeSelf());
}

TEST(PlayerLevelStart, TheLevelStartListRunsThePlayerAndSwitchesShootingOn) {
    WeaponScene s;
    auto& lm = s.e.scene().createObject("Levels").addComponent<Tarvok::Main::LevelManager>();
    // The registry entry is filled before the first frame, so the player can find the manager when
    // it starts. The invoke below then reaches it.
    Tarvok::Main::CORE::LEVELMANAGER = &lm;
    s.frames(1);
    EXPECT_EQ(s.player->CurrentStateName(), "Empty");
    lm.OnLevelStart.invoke();
    EXPECT_EQ(s.player->CurrentStateName(), "Move");
    EXPECT_TRUE(s.shooter(0).canShoot);
}

// The lookup accepts a collider on the player's own object or on a cell's own object. It doesn't
// search further up, so the snap area collider, which sits on a child of the cell, finds no
// player.
TEST(FindPlayer, ThePlayerItselfOrAGridCellUnderIt) {
    WeaponScene s;
    s.molds[0]->OpenNewGrid();
    auto* cellBox = &s.molds[0]->grids[0]->object().addComponent<platform::BoxCollider>();
    EXPECT_EQ(FindPlayer(*s.player->playerCollider), s.player);
    EXPECT_EQ(FindPlayer(*cellBox), s.player);
    auto& stranger = s.e.scene().createObject("Rock").addComponent<platform::BoxCollider>();
    EXPECT_EQ(FindPlayer(stranger), nullptr);
    // A collider on a child of a cell is not a cell.
    EXPECT_EQ(FindPlayer(*s.molds[0]->grids[0]->snapAreaCollider), nullptr);
}
