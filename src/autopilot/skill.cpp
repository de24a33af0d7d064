#include "autopilot/skill.hpp"

#include <algorithm>

namespace Tarvok::Autopilot {

namespace {
// A weaker player's mistakes, at skill 0 (they shrink linearly to none at skill 1).
constexpr float kMaxDelay = 0.45f;       // seconds between seeing a lane and steering for it
constexpr float kMaxAimNoise = 0.9f;     // world units, the spread of where it lines up
constexpr float kNoiseHold = 0.4f;       // seconds one aim error lasts
constexpr float kMaxWrongChance = 0.3f;  // chance per decision of heading for a random lane
constexpr float kDecisionEvery = 0.5f;   // seconds
constexpr float kWrongHold = 0.7f;       // seconds a wrong choice lasts
}  // namespace

void AutopilotSkill::reset(float skill, uint64_t seed) {
    skill_ = std::clamp(skill, 0.0f, 1.0f);
    random_.setSeed(seed);
    past_.fill({});
    next_ = 0;
    noiseUntil_ = wrongUntil_ = -1.0;
    nextDecision_ = 0.0;
    noise_ = wrongX_ = 0.0f;
}

float AutopilotSkill::reactionDelay() const {
    return (1.0f - skill_) * kMaxDelay;
}

float AutopilotSkill::steer(float best, float minX, float maxX, double now) {
    if (skill_ >= 1.0f) return best;
    const float miss = 1.0f - skill_;

    // What it saw reactionDelay() ago: the newest sample at least that old.
    past_[next_] = {now, best};
    next_ = (next_ + 1) % past_.size();
    const double seenAt = now - reactionDelay();
    float seen = best;
    double newest = -1.0;
    bool found = false;
    for (const Sample& s : past_) {
        if (s.time < 0.0 || s.time > seenAt || s.time < newest) continue;
        newest = s.time;
        seen = s.x;
        found = true;
    }
    if (!found) {  // nothing that old yet: the oldest it has
        double oldest = now;
        for (const Sample& s : past_)
            if (s.time >= 0.0 && s.time <= oldest) oldest = s.time, seen = s.x;
    }

    if (now >= noiseUntil_) {
        // The sum of three uniforms: a bell-shaped aim error.
        float n = 0.0f;
        for (int i = 0; i < 3; ++i)
            n += random_.range(-1.0f, 1.0f);
        noise_ = n / 3.0f * miss * kMaxAimNoise * 1.7f;
        noiseUntil_ = now + kNoiseHold;
    }
    if (now >= nextDecision_) {
        nextDecision_ = now + kDecisionEvery;
        if (random_.value() < miss * kMaxWrongChance) {
            wrongX_ = random_.range(minX, maxX);
            wrongUntil_ = now + kWrongHold;
        }
    }
    const float x = now < wrongUntil_ ? wrongX_ : seen + noise_;
    return std::clamp(x, minX, maxX);
}

}  // namespace Tarvok::Autopilot
