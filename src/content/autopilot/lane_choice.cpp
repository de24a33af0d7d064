#include "content/autopilot/lane_choice.hpp"

#include <cmath>

namespace Tarvok::Content {

namespace {

float ScoreLane(float x, float playerZ, float playerHalfWidth, const std::vector<TrackThing>& things,
                const LaneChoiceSettings& s) {
    float score = 0.0f;
    for (const TrackThing& t : things) {
        const float dz = t.z - playerZ;
        if (dz < -0.5f || dz > s.lookAhead) continue;
        // Nearer things matter more: there is less time to change lanes for them.
        const float w = 1.0f / (1.0f + std::max(dz, 0.0f) / 12.0f);
        const float gap = std::abs(x - t.x);
        const bool touches = gap < t.halfWidth + playerHalfWidth;
        switch (t.kind) {
            case TrackThing::Kind::Obstacle:
                // A margin, so the player clears the corner rather than brushing it.
                if (gap < t.halfWidth + playerHalfWidth + 0.15f) score -= 1000.0f * w;
                break;
            case TrackThing::Kind::Gate:
                // The body must be mostly inside the gate to be sure of the pass.
                if (gap < t.halfWidth) score += 4.0f * t.value * w;
                else if (touches) score += 4.0f * std::min(t.value, 0.0f) * w;
                if (gap < t.halfWidth) score += 0.5f * w;  // and the bullets shoot it up
                break;
            case TrackThing::Kind::Money:
                if (touches) score += 6.0f * w;
                break;
            case TrackThing::Kind::Target:
                if (gap < t.halfWidth) score += 0.5f * w;
                break;
        }
    }
    return score;
}

}  // namespace

float ChooseLane(float playerX, float playerZ, float playerHalfWidth, float clamp,
                 const std::vector<TrackThing>& things, const LaneChoiceSettings& s) {
    clamp = std::abs(clamp);
    const float step = s.laneStep > 0.01f ? s.laneStep : 0.25f;
    float best = std::clamp(playerX, -clamp, clamp);
    float bestScore = ScoreLane(best, playerZ, playerHalfWidth, things, s);
    const int n = static_cast<int>(std::floor(2.0f * clamp / step + 1e-4f));
    for (int i = 0; i <= n; ++i) {
        const float x = std::min(-clamp + step * static_cast<float>(i), clamp);
        const float score =
            ScoreLane(x, playerZ, playerHalfWidth, things, s) - s.travelCost * std::abs(x - playerX);
        if (score > bestScore + 1e-4f) {
            best = x;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace Tarvok::Content
