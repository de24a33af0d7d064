// The autopilot's skill: a perfect player acts at once, a weaker one late, off and sometimes
// wrong, and the same seed makes the same mistakes.
#include <gtest/gtest.h>

#include <vector>

#include "autopilot/skill.hpp"

namespace {

using Tarvok::Autopilot::AutopilotSkill;

// Steers at 60 frames a second toward a best lane that jumps from -2 to 2 at t = 1 s.
std::vector<float> Drive(float skill, uint64_t seed, int frames = 240) {
    AutopilotSkill s;
    s.reset(skill, seed);
    std::vector<float> out;
    for (int f = 0; f < frames; ++f) {
        const double t = f / 60.0;
        out.push_back(s.steer(t < 1.0 ? -2.0f : 2.0f, -3.0f, 3.0f, t));
    }
    return out;
}

TEST(AutopilotSkill, FullSkillActsAtOnceOnTheBestLane) {
    const std::vector<float> x = Drive(1.0f, 7);
    EXPECT_EQ(x[59], -2.0f);
    EXPECT_EQ(x[60], 2.0f);
    EXPECT_EQ(Drive(1.0f, 7), Drive(1.0f, 8));  // the seed does not matter to a perfect player
}

TEST(AutopilotSkill, LowerSkillReactsLateAimsOffAndStaysInTheClamp) {
    AutopilotSkill half;
    half.reset(0.5f, 1);
    EXPECT_FLOAT_EQ(half.reactionDelay(), 0.225f);
    for (float skill : {0.0f, 0.5f}) {
        const std::vector<float> x = Drive(skill, 3, 600);
        for (float v : x) {
            EXPECT_GE(v, -3.0f);
            EXPECT_LE(v, 3.0f);
        }
        // Just after the jump it still heads for the old side (bar a wrong-lane pick).
        EXPECT_LT(x[61], 1.0f) << "skill " << skill;
        int off = 0;
        for (size_t f = 120; f < x.size(); ++f)
            off += std::abs(x[f] - 2.0f) > 0.05f;
        EXPECT_GT(off, 0) << "skill " << skill;
    }
}

TEST(AutopilotSkill, TheSeedDecidesTheMistakes) {
    EXPECT_EQ(Drive(0.5f, 11), Drive(0.5f, 11));
    EXPECT_NE(Drive(0.5f, 11), Drive(0.5f, 12));
    // Clamped skill: above 1 plays perfectly, below 0 as 0.
    EXPECT_EQ(Drive(2.0f, 5), Drive(1.0f, 5));
    EXPECT_EQ(Drive(-1.0f, 5), Drive(0.0f, 5));
}

}  // namespace
