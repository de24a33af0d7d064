// The autopilot and enemies: whether it can shoot one down in time, lining the bullets up on
// those it can, steering around those it cannot; and the finish, which it must not slip
// through between two capsules.
#include <gtest/gtest.h>

#include "autopilot/enemy_threat.hpp"
#include "autopilot/lane_choice.hpp"

namespace {

using Tarvok::Autopilot::CanKillInTime;
using Tarvok::Autopilot::ChooseLane;
using Tarvok::Autopilot::FirePower;
using Kind = Tarvok::Autopilot::TrackThing::Kind;
using Tarvok::Autopilot::TrackThing;

// A weak weapon: 4 shots a second of 1 damage, flying 24 units at 22 u/s.
const FirePower kSpark{4.0f, 1.0f, 24.2f, 22.0f};

TEST(EnemyThreat, KillsInTimeOnlyWhatTheWindowAllows) {
    struct Case {
        float health, ahead, closing;
        FirePower power;
        bool killable;
        const char* why;
    } cases[] = {
        {6, 24, 7, kSpark, true, "a standing enemy of 6 from the edge of range"},
        {20, 24, 7, kSpark, false, "too strong for the time it takes to arrive"},
        {8, 24, 7, kSpark, true, "standing, 8 falls in time"},
        {8, 24, 10, kSpark, false, "a runner of 8 closes too fast"},
        {3, 24, 10, kSpark, true, "a weak runner"},
        {6, 60, 7, kSpark, true, "beyond range, shots start at the range"},
        {6, 8, 7, kSpark, false, "already too close"},
        {3, 1.0f, 7, kSpark, false, "touching"},
        {0, 5, 7, kSpark, true, "nothing left to take"},
        {1, 24, 7, FirePower{}, false, "nothing fires"},
        {12, 24, 7, FirePower{8.0f, 2.0f, 30.0f, 25.0f}, true, "a stronger weapon"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanKillInTime(c.health, c.ahead, c.closing, c.power), c.killable) << c.why;
}

TEST(EnemyThreat, ShootingDownCountsTheTimeToBringTheBulletsAcross) {
    // The bullets reach from -2.5 to 2.5; a runner of 5 closing at 10 from 24 ahead.
    const auto at = [](float bulletX) {
        return Tarvok::Autopilot::Aim{bulletX, -2.5f, 2.5f, 9.0f};
    };
    using Tarvok::Autopilot::CanShootDown;
    EXPECT_TRUE(CanShootDown(2.0f, 5, 24, 10, at(2.0f), kSpark)) << "lined up already";
    EXPECT_FALSE(CanShootDown(2.0f, 5, 24, 10, at(-2.0f), kSpark)) << "it arrives meanwhile";
    EXPECT_TRUE(CanShootDown(2.0f, 2, 24, 10, at(-2.0f), kSpark)) << "a weak one still falls";
    EXPECT_FALSE(CanShootDown(3.5f, 1, 24, 7, at(2.5f), kSpark)) << "out of the bullets' reach";
    EXPECT_TRUE(CanShootDown(2.8f, 1, 24, 7, at(2.5f), kSpark)) << "its edge is in reach";
}

TEST(EnemyThreat, LinesTheBulletsUpOnAKillableEnemyAndAvoidsAStrongOne) {
    // The bullets fly along the body's lane.
    const Tarvok::Autopilot::LaneChoiceSettings s;
    std::vector<TrackThing> prey = {{Kind::Enemy, 2.0f, 0.45f, 15, 5}};
    EXPECT_NEAR(ChooseLane(0.0f, 0, 0.3f, -2.5f, 2.5f, prey, s), 2.0f, 0.2f);
    // Too strong: an obstacle in all but name; the player keeps clear of it.
    std::vector<TrackThing> brute = {{Kind::Obstacle, 0.0f, 0.45f, 10, 50}};
    EXPECT_GT(std::abs(ChooseLane(0.0f, 0, 0.3f, -2.5f, 2.5f, brute, s)), 0.45f + 0.3f);
}

TEST(LaneChoice, NeverThreadsTheGapBetweenFinishCapsules) {
    // Capsules of 0.8 radius every 2 units leave gaps of 0.4: a narrow body fits through one
    // and would run on past the finish for ever.
    std::vector<TrackThing> row;
    for (float x : {-2.0f, 0.0f, 2.0f})
        row.push_back({Kind::Target, x, 0.8f, 3.0f, 200.0f});
    for (float from : {-1.0f, 1.0f, 0.9f}) {
        const float x = ChooseLane(from, 0, 0.2f, -2.6f, 2.6f, row);
        float nearest = 10.0f;
        for (const TrackThing& t : row)
            nearest = std::min(nearest, std::abs(x - t.x));
        EXPECT_LT(nearest, 0.8f + 0.2f) << "from " << from << " it ran at " << x;
    }
}

}  // namespace

// At the finish a player who knows that every capsule pays lines up with a weak one still far
// ahead in another column, rather than boring on down its own; one that is about to be reached
// is not worth the swerve, and a player without that knowledge keeps its column.
TEST(LaneChoice, ASkilledPlayerSweepsTheFinishForCapsulesItCanBreakInTime) {
    // The middle column's next capsule is a strong one; the left column's a weak one.
    const auto rows = [](float weakZ) {
        return std::vector<TrackThing>{{Kind::Target, 0.0f, 0.8f, 20.0f, 120.0f},
                                       {Kind::Target, -2.0f, 0.8f, weakZ, 10.0f},
                                       {Kind::Target, 2.0f, 0.8f, 20.0f, 120.0f}};
    };
    struct Case {
        float harvest, weakZ, lane;
    } cases[] = {
        {1.0f, 16.0f, -2.0f},  // far enough ahead: sweep to it
        {0.0f, 16.0f, 0.0f},   // no such knowledge: stay
        {1.0f, 8.0f, 0.0f},    // too near to break in time: stay
    };
    for (const Case& c : cases) {
        Tarvok::Autopilot::LaneChoiceSettings s;
        s.harvest = c.harvest;
        // Lined up: within the capsule's half width of its column.
        EXPECT_NEAR(ChooseLane(0.0f, 0, 0.3f, -2.6f, 2.6f, rows(c.weakZ), s), c.lane, 0.8f)
            << "harvest " << c.harvest << ", weak capsule at " << c.weakZ;
    }
}
