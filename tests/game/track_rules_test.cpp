// The arithmetic of gates and the finish line.
#include <gtest/gtest.h>

#include "track/finish_rules.hpp"
#include "track/gate_rules.hpp"

using namespace Tarvok::Runner;

namespace {

// Each result becomes the next start value, so the clamp is checked on a running total. From 5 the
// second hit would give 8 + 3 = 11 but keeps 10, and the third starts from that 10.
TEST(GateRules, HitsMoveTheValueWithinTheClamp) {
    struct Case {
        float start;
        std::vector<const char*> shown;  // after each hit of damage 3, clamp 10
    } cases[] = {{5, {"+8", "+10", "+10"}}, {-5, {"-2", "+1", "+4"}}};
    for (const auto& c : cases) {
        float v = c.start;
        for (const char* text : c.shown) {
            v = GateRules::ValueAfterHit(v, 3.0f, 10.0f);
            EXPECT_EQ(GateRules::ValueText(v), text) << "from " << c.start;
        }
    }
    // The clamp is symmetric: 4 - 20 = -16 stops at -10.
    EXPECT_EQ(GateRules::ValueAfterHit(4, -20, 10), -10);  // negative damage lowers it
    EXPECT_EQ(GateRules::ValueAfterHit(4, 1, -10), 5);     // a negative clamp is its size
    EXPECT_EQ(GateRules::ValueAfterHit(4, 1, 0), 0);       // clamp 0 pins the value
    // A NaN hit must leave the value as it was, since a NaN stored once would spoil every later
    // sum.
    EXPECT_EQ(GateRules::ValueAfterHit(4, std::nanf(""), 10), 4);
}

// A ceiling holds a hit back but never lowers what the gate already shows.
TEST(GateRules, ACeilingHoldsTheValueBackWithoutLoweringIt) {
    const struct {
        float value, damage, ceiling, after;
    } cases[] = {
        {-4, 5, 9, 1},       // far below: the hit counts in full
        {7, 5, 9, 9},        // stops at the ceiling
        {9, 5, 9, 9},        // at it: stays
        {9.5f, 5, 9, 9.5f},  // above it already: kept, not lowered
        {4, -20, 9, -10},    // lowering is bounded by the clamp only
        {4, 5, std::nanf(""), 4},
    };
    // A NaN ceiling blocks the hit instead of counting as no ceiling: 4 + 5 = 9 would fit the
    // clamp of 10, yet the value stays 4.
    for (const auto& c : cases)
        EXPECT_EQ(GateRules::ValueAfterHit(c.value, c.damage, 10.0f, c.ceiling), c.after)
            << c.value << " + " << c.damage << " under " << c.ceiling;
}

TEST(GateRules, ValueTextAndColour) {
    // The text rounds to the nearest whole number, and only values above zero get a plus sign.
    EXPECT_EQ(GateRules::ValueText(2.6f), "+3");
    EXPECT_EQ(GateRules::ValueText(-1.4f), "-1");
    EXPECT_EQ(GateRules::ValueText(0.0f), "0");
    EXPECT_EQ(GateRules::ValueText(-4.0f), "-4");
    // The colour depends on the unrounded value: 0 is still red, while 0.1 is already green.
    platform::Color red = GateRules::FrameColor(0.0f), green = GateRules::FrameColor(0.1f);
    EXPECT_FLOAT_EQ(red.r, 168.0f / 255.0f);
    EXPECT_FLOAT_EQ(red.b, 0.0f);
    EXPECT_FLOAT_EQ(green.g, 168.0f / 255.0f);
    EXPECT_FLOAT_EQ(green.b, 10.0f / 255.0f);
    EXPECT_EQ(green.a, 1.0f);
}

TEST(GateRules, PlanksKnockedOffIsTheDamageRoundedUpAtMostTheRest) {
    struct Case {
        float damage;
        int left, off;
    } cases[] = {{2, 3, 2},  {2, 1, 1},     {0.5f, 8, 1},          {2.5f, 8, 3}, {0, 3, 0},
                 {-1, 3, 0}, {1e30f, 8, 8}, {std::nanf(""), 3, 0}, {3, 0, 0}};
    // Part of a point costs a whole plank, so 2.5 takes 3. The cap has to apply before the
    // conversion to int, because 1e30 does not fit in one.
    for (auto c : cases)
        EXPECT_EQ(GateRules::PlanksKnockedOff(c.damage, c.left), c.off)
            << c.damage << " on " << c.left;
}

TEST(GateRules, SinkingAndNeighbourBox) {
    platform::Vec3 p{1, 2, 3};
    // Progress stops at 1 and the full drop is 3 units: half way gives 2 - 1.5 = 0.5, and 7 gives
    // 2 - 3 = -1.
    EXPECT_EQ(GateRules::SinkPosition(p, 0.5f), platform::Vec3(1, 0.5f, 3));
    EXPECT_EQ(GateRules::SinkPosition(p, 7.0f), platform::Vec3(1, -1, 3));
    EXPECT_EQ(GateRules::NeighbourHalfExtents({4, 3, 0.5f}), platform::Vec3(5, 3, 0.5f));
}

TEST(FinishRules, RowHitPointsFollowTheStepTable) {
    // From index 13 on, the hit points are the base plus the row index, as in 5 + 13 = 18, so they
    // fall sharply after the 1805 of row 12.
    const int32_t expected[] = {5,   15,   25,   50, 85, 155, 185, 355, 405, 725,
                                805, 1655, 1805, 18, 19, 20,  21,  22,  23,  24};
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_EQ(FinishRules::CapsuleHP(5, i), expected[i]) << i;
    EXPECT_LT(FinishRules::CapsuleHP(5, 13), FinishRules::CapsuleHP(5, 12));
    EXPECT_EQ(FinishRules::CapsuleHP(INT32_MAX, 12), INT32_MAX);  // saturates
}

TEST(FinishRules, LayoutPositions) {
    EXPECT_EQ(FinishRules::CapsulePosition(7, 15, 0, 0), platform::Vec3(-2, 0, 15));
    // Rows count from 0, so the twentieth stands at 15 + 19 * 7 = 148, and columns are 2 apart
    // around x = 0.
    EXPECT_EQ(FinishRules::CapsulePosition(7, 15, 19, 2), platform::Vec3(2, 0, 148));
    // The end lies one spacing behind the last row, 148 + 7; with no rows it is the initial
    // position.
    EXPECT_EQ(FinishRules::EndZ(7, 20, 15), 155.0f);
    EXPECT_EQ(FinishRules::EndZ(7, 0, 15), 15.0f);
    EXPECT_EQ(FinishRules::RowsToBuild(-3), 0);
    EXPECT_EQ(FinishRules::RowsToBuild(1 << 30), FinishRules::kMaxRows);
}

TEST(FinishRules, HighScoreNeedsAStrictlyGreaterDistance) {
    EXPECT_FALSE(FinishRules::BeatsHighScore(40, 40));
    EXPECT_TRUE(FinishRules::BeatsHighScore(40.5f, 40));
    // A negative distance, short of the finish, does not beat even a score of 0.
    EXPECT_FALSE(FinishRules::BeatsHighScore(-12, 0));
}

}  // namespace
