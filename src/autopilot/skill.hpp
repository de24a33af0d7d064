#pragma once
// How well the autopilot plays. At skill 1 it acts at once on the best lane; below 1 it plays
// like a weaker player: it reacts late, aims off, and now and then heads for a wrong lane. All
// of it is drawn from its own seeded random, so a run's seed decides a weaker player's luck
// and the game's own random stays untouched.
#include <array>
#include <cstdint>

#include "platform/services/random.hpp"

namespace Tarvok::Autopilot {

class AutopilotSkill {
public:
    /// skill in [0, 1] (clamped); seed picks the sequence of mistakes.
    void reset(float skill, uint64_t seed);
    float skill() const { return skill_; }

    /// Reaction delay, seconds: (1 - skill) x 0.45.
    float reactionDelay() const;
    /// Takes the lane chosen now (world x) at game time `now` and returns the lane to steer
    /// for, within [minX, maxX].
    float steer(float best, float minX, float maxX, double now);

private:
    struct Sample {
        double time = -1.0;
        float x = 0.0f;
    };
    float skill_ = 1.0f;
    platform::Random random_{1};
    std::array<Sample, 256> past_{};
    size_t next_ = 0;
    double noiseUntil_ = -1.0, wrongUntil_ = -1.0, nextDecision_ = 0.0;
    float noise_ = 0.0f, wrongX_ = 0.0f;
};

}  // namespace Tarvok::Autopilot
