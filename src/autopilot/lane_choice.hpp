#pragma once
// The autopilot's choice of lane, apart from the scene: given what stands ahead, the local x
// the player should run at.
#include <vector>

namespace Tarvok::Autopilot {

struct TrackThing {
    /// Prize: something worth shooting (a cracked ball, a loose card); `value` is its weight.
    enum class Kind { Gate, Obstacle, Money, Target, Prize, Enemy };
    Kind kind = Kind::Target;
    /// World x of its centre and half its width.
    float x = 0.0f;
    float halfWidth = 0.5f;
    /// World z of its front.
    float z = 0.0f;
    /// Gates: what passing grants (0 for gates that grant nothing); targets: hit points;
    /// money: what it is worth beyond a bill (a collectible grid more); enemies: health left.
    float value = 0.0f;
};

struct LaneChoiceSettings {
    /// How far ahead things count, world units.
    float lookAhead = 32.0f;
    /// Candidate lanes are this far apart.
    float laneStep = 0.25f;
    /// Score per world unit of sideways travel (keeps the player from wobbling).
    float travelCost = 0.4f;
    /// Distance over which a thing's weight falls to 1/e.
    float falloff = 8.0f;
    /// Obstacles nearer than this also block the way across to a lane.
    float closeRange = 5.0f;
    /// How much it goes for the weakest finish capsule still far enough ahead to be shot down
    /// before it is reached, 0 to 1: a player who knows that every capsule pays sweeps the
    /// bullets across the rows instead of boring down one column.
    float harvest = 0.0f;
};

/// Things still count until they are this far behind the player (their depth and its).
inline constexpr float kBehind = 1.5f;

/// Whether a thing at world z counts for a player at playerZ: from kBehind behind it up to
/// lookAhead in front (ChooseLane ignores the rest). Inline: asked for every thing on the track
/// every frame.
inline bool InReach(float z, float playerZ, const LaneChoiceSettings& settings) {
    const float dz = z - playerZ;
    return !(dz < -kBehind || dz > settings.lookAhead);
}

/// The x in [minX, maxX] (where the player's body can go) that runs through the best of what lies
/// ahead: FIRERATE gates worth their value (negative ones cost as much), clear of obstacles, over
/// money, lined up with prizes and with enemies it can shoot down, and otherwise with the most
/// things the bullets can hit; with finish capsules about to be alongside, only a lane into one
/// of them. Things behind the player (z more than 1.5 units behind playerZ) are ignored. Ties
/// keep the lane nearest the player.
float ChooseLane(float playerX, float playerZ, float playerHalfWidth, float minX, float maxX,
                 const std::vector<TrackThing>& things, const LaneChoiceSettings& settings = {});

}  // namespace Tarvok::Autopilot
