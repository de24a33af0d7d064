#include "autopilot/lane_choice.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory_resource>

namespace Tarvok::Autopilot {

namespace {

// Capsules nearer than this are left alone by the sweep: there is no time to break them.
constexpr float kHarvestFrom = 12.0f;
// Hit points at which a capsule counts half as worth sweeping to as a fresh one.
constexpr float kHarvestHP = 40.0f;

// A thing within reach, with what does not depend on the lane worked out once.
struct Near {
    const TrackThing* thing;
    float dz;  // how far ahead of the player
    float w;   // its weight for the distance
};

float ScoreLane(float x, float playerX, float playerHalfWidth, const std::pmr::vector<Near>& near,
                const LaneChoiceSettings& s) {
    float score = 0.0f;
    // Targets about to be alongside: a lane that meets none of them threads the gaps between
    // them and slips through the finish without ending the run.
    bool nearTargets = false, meetsTarget = false;
    for (const Near& n : near) {
        const TrackThing& t = *n.thing;
        const float dz = n.dz, w = n.w;
        const float gap = std::abs(x - t.x);
        const bool touches = gap < t.halfWidth + playerHalfWidth;
        switch (t.kind) {
            case TrackThing::Kind::Obstacle: {
                // A margin, so the player clears the corner rather than brushing it; and an
                // obstacle about to be alongside also blocks the way across to a lane.
                const float reach = t.halfWidth + playerHalfWidth + 0.2f;
                const bool blocks = gap < reach;
                const bool crosses = dz < s.closeRange && std::min(x, playerX) < t.x + reach &&
                                     std::max(x, playerX) > t.x - reach;
                if (blocks || crosses) score -= 1000.0f * std::max(w, 0.05f);
                break;
            }
            case TrackThing::Kind::Gate:
                // The body must be mostly inside the gate to be sure of the pass.
                // The body must be well inside the gate to be sure of the pass: the centre
                // counts fully, the edge half.
                if (gap < t.halfWidth) {
                    const float centred = 1.0f - 0.5f * gap / t.halfWidth;
                    score += 4.0f * t.value * centred * w;
                } else if (touches) {
                    score += 4.0f * std::min(t.value, 0.0f) * w;
                }
                if (gap < t.halfWidth) score += 0.5f * w;  // the bullets shoot it up
                break;
            case TrackThing::Kind::Money:
                // Centred counts fully, a brush along the edge half: an edge may not register.
                if (touches)
                    score += (6.0f + t.value) * w *
                             (1.0f - 0.5f * gap / (t.halfWidth + playerHalfWidth));
                break;
            case TrackThing::Kind::Prize:
                if (gap < t.halfWidth) score += t.value * w;
                break;
            case TrackThing::Kind::Enemy:
                // One it can shoot down in time: a kill pays more than a pickup, and it dies
                // before it arrives, so running at it costs nothing. The bullets centred on it
                // count fully, at its edge half: a line of shots that grazes it misses some.
                if (gap < t.halfWidth + 0.1f) {
                    const float centred = 1.0f - 0.5f * gap / (t.halfWidth + 0.1f);
                    score += 20.0f * centred * w;
                }
                break;
            case TrackThing::Kind::Target:
                // Lined up, the bullets wear it down; running into a strong one ends the run
                // early, so lanes whose targets are weak or already broken go further.
                if (gap < t.halfWidth) score += 0.5f * w;
                if (touches) score -= 0.02f * std::max(t.value, 0.0f) * w;
                // Far enough ahead, a weak capsule is worth lining up with: the bullets break it
                // before the body gets there, and each one broken pays.
                if (s.harvest > 0.0f && gap < t.halfWidth && dz > kHarvestFrom)
                    score += s.harvest * 6.0f * w / (1.0f + std::max(t.value, 0.0f) / kHarvestHP);
                if (dz < s.closeRange) {
                    // Rounded targets are narrower low down: only a body centred on one is
                    // sure to meet it.
                    nearTargets = true;
                    meetsTarget = meetsTarget || gap < t.halfWidth;
                }
                break;
        }
    }
    if (nearTargets && !meetsTarget) score -= 1000.0f;
    return score;
}

}  // namespace

float ChooseLane(float playerX, float playerZ, float playerHalfWidth, float minX, float maxX,
                 const std::vector<TrackThing>& things, const LaneChoiceSettings& s) {
    if (maxX < minX) std::swap(minX, maxX);
    // Every lane is scored against the same few things within reach: pick them out once, in
    // their order, on the stack unless there are very many.
    std::array<std::byte, 4096> buffer;
    std::pmr::monotonic_buffer_resource arena(buffer.data(), buffer.size());
    std::pmr::vector<Near> near(&arena);
    near.reserve(std::min<size_t>(things.size(), buffer.size() / sizeof(Near)));
    for (const TrackThing& t : things) {
        if (!InReach(t.z, playerZ, s)) continue;
        const float dz = t.z - playerZ;
        // Nearer things matter more: there is less time to change lanes for them, and what
        // stands right ahead must not lose to a prize far beyond it.
        near.push_back({&t, dz, std::exp(-std::max(dz, 0.0f) / s.falloff)});
    }
    const float step = s.laneStep > 0.01f ? s.laneStep : 0.25f;
    float best = std::clamp(playerX, minX, maxX);
    float bestScore = ScoreLane(best, playerX, playerHalfWidth, near, s);
    const int n = static_cast<int>(std::floor((maxX - minX) / step + 1e-4f));
    for (int i = 0; i <= n; ++i) {
        const float x = std::min(minX + step * static_cast<float>(i), maxX);
        const float score =
            ScoreLane(x, playerX, playerHalfWidth, near, s) - s.travelCost * std::abs(x - playerX);
        if (score > bestScore + 1e-4f) {
            best = x;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace Tarvok::Autopilot
