// Casting and firing: the cast timing, the fill, pauses, tier changes mid-cast and what a shot
// hands its bullet.
#include <gtest/gtest.h>

#include "weapon_fixture.hpp"

using namespace weapon_test;

TEST(CastStep, ProgressPassingOneFiresOnceAndDropsTheRest) {
    struct Case {
        float timer, dt, rate, mult;
        float after;
        bool fired;
    };
    for (const Case& c : {
             Case{0.0f, 0.1f, 2.0f, 1.5f, 0.3f, false},
             Case{0.9f, 0.1f, 1.0f, 1.0f, 1.0f, false},   // exactly 1 is not past 1
             Case{0.9f, 1.6f, 1.0f, 1.0f, 0.0f, true},    // 0.9 to 2.5: one shot, restart at 0
             Case{0.5f, 10.0f, 1.0f, 0.0f, 0.5f, false},  // a multiplier of 0 never fires
         }) {
        CastStep s = AdvanceCast(c.timer, c.dt, c.rate, c.mult);
        EXPECT_NEAR(s.timer, c.after, 1e-6f);
        EXPECT_EQ(s.fired, c.fired);
    }
}

TEST(Firing, RateTwoTimesOnePointFiveAtTenFramesASecondShootsEveryFourthFrame) {
    Options o;
    o.tiers = {{0, 1000, 2.0f}};
    WeaponScene s(o);
    s.e.store().setFloat("Fire Rate", 1.5f);
    s.frames(1, 0.0f);
    s.play();
    s.player->ToggleShooting(true);
    std::vector<float> progress;
    std::vector<int> shotsAt;
    for (int frame = 1; frame <= 20; ++frame) {
        int before = s.shooter(0).shotCount();
        s.e.runFrame(0.1f);
        progress.push_back(s.shooter(0).timer());
        if (s.shooter(0).shotCount() > before) shotsAt.push_back(frame);
    }
    EXPECT_NEAR(progress[0], 0.3f, 1e-5f);
    EXPECT_NEAR(progress[1], 0.6f, 1e-5f);
    EXPECT_NEAR(progress[2], 0.9f, 1e-5f);
    EXPECT_EQ(shotsAt, (std::vector<int>{4, 8, 12, 16, 20}));  // 2.5 a second, not 3
}

TEST(Firing, TheBulletModelFillsFromStartToEndValueOnEveryFilledMaterial) {
    Options o;
    o.tiers = {{0, 1000, 1.0f}};
    WeaponScene s(o);
    s.frames(1, 0.0f);
    auto* model = s.shooter(0).bulletGO->getComponent<platform::MeshRenderer>();
    model->materials().resize(4);
    s.player->ToggleShooting(true);
    s.frames(1, 0.5f);
    float half = -0.63f + 0.5f * (-0.2f + 0.63f);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(model->materials()[i].getFloat("_Filling"), half, 1e-5f);
    EXPECT_FALSE(model->materials()[3].hasFloat("_Filling"));  // only the first three

    // Hiding the mold freezes the cast and the fill where they are.
    s.molds[0]->getComponent<platform::MeshRenderer>()->setEnabled(false);
    s.frames(5, 0.1f);
    EXPECT_NEAR(s.shooter(0).timer(), 0.5f, 1e-5f);
    EXPECT_NEAR(model->materials()[0].getFloat("_Filling"), half, 1e-5f);
    EXPECT_EQ(s.shooter(0).shotCount(), 0);
}

TEST(Firing, ATierChangeMidCastKeepsTheProgressAndTakesTheNewRate) {
    Options o;
    o.tiers = {{0, 10, 1.0f}, {10, 1000, 3.0f}};
    WeaponScene s(o);
    s.frames(1, 0.0f);
    s.play();
    s.player->ToggleShooting(true);
    s.frames(4, 0.1f);
    s.evolver->UpdateCurrency(20);
    s.frames(2, 0.1f);  // the currency passes 10 in the second frame: firing pauses
    ASSERT_EQ(s.evolver->CurrentGun(), s.tiers[1].get());
    EXPECT_NEAR(s.shooter(0).timer(), 0.6f, 1e-5f);
    EXPECT_FALSE(s.shooter(0).canShoot);
    for (int i = 0; i < 30 && !s.shooter(0).canShoot; ++i)
        s.frames(1, 0.1f);
    ASSERT_TRUE(s.shooter(0).canShoot);
    EXPECT_NEAR(s.shooter(0).timer(), 0.6f, 1e-5f);  // the pause kept the progress
    s.frames(1, 0.1f);
    EXPECT_NEAR(s.shooter(0).timer(), 0.9f, 1e-5f);  // now 0.3 a frame
    EXPECT_EQ(s.shooter(0).shotCount(), 0);
    s.frames(1, 0.1f);
    EXPECT_EQ(s.shooter(0).shotCount(), 1);
}

TEST(Firing, AShotHandsItsBulletTheTierNumbersAndTheRangeOfThatMoment) {
    Options o;
    o.tiers = {{0, 1000, 10.0f, 1.5f, 7.0f, 12.0f}};
    WeaponScene s(o);
    s.e.store().setFloat("Fire Range", 2.0f);
    s.frames(1, 0.0f);
    s.player->ToggleShooting(true);
    s.frames(1, 0.11f);  // 1.1: a shot
    auto bullets = s.bullets();
    ASSERT_EQ(bullets.size(), 1u);
    Projectile& b = *bullets[0];
    EXPECT_FLOAT_EQ(b.damage, 7.0f);
    EXPECT_FLOAT_EQ(b.speed, 12.0f);
    EXPECT_FLOAT_EQ(b.destroyTime, 3.0f);
    EXPECT_EQ(b.object().parent(), &s.molds[0]->object());
    EXPECT_EQ(b.node().position(), s.shooter(0).bulletGO->node().position());

    s.player->IncreaseFireRange(50);  // later bonuses do not lengthen bullets in flight
    EXPECT_FLOAT_EQ(b.destroyTime, 3.0f);
}
